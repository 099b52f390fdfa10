/*
 * Assembles a playable level in code and gives tests raw pointers into it. Build creates and wires
 * the objects, StartLevel also waits until a customer sits, Cut changes the hair that judging
 * measures, and HandIn presses Done and waits for a new "results" trace. A test reads the outcome
 * from traces and public fields. Waits are counted in frames that the helpers step themselves.
 * Build must run before the scene pointers are used, since they are null until then.
 */
#pragma once
// A small salon for the level tests: the play screen with the results panel,
// the fader, the toaster, the clock and its Done button, the indicator
// overlay, the walking hands, chairs, and one level object whose customers
// are copies of a template with one hairstyle of 100 triangles to cut.

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Rotator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "src/frontend/Fade.h"
#include "src/frontend/PrefKeys.h"
#include "src/frontend/Tutorial.h"
#include "src/frontend/WarningText.h"
#include "src/frontend/indicators/OffScreenIndicator.h"
#include "src/gameplay/ControllerConversionTrigger.h"
#include "src/gameplay/Customer.h"
#include "src/gameplay/LevelManager.h"
#include "src/gameplay/Manager.h"
#include "src/gameplay/TimerClock.h"
#include "src/hair/HairStyle.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/Pickable.h"
#include "tests/src/support/GameTest.h"

namespace salon::test {

// CustomerTemplate and Cut both count from this total, so they have to change together. One
// percent of the hair is one triangle, or 3 indices.
inline constexpr int kHairIndices = 300;  // 100 triangles per customer's style

// Tests fill this with designated initialisers, which must follow the declaration order, so moving
// a field breaks the callers.
struct LevelSetup {
    // Must lie between 1 and 10, because Build makes ten level objects and takes the one at
    // levelNum - 1.
    int levelNum = 1;
    int chairs = 1;
    int customers = 1;
    float minimumAccuracy = 50.0f;
    float customerTime = 150.0f;
    float optimalTime = 100.0f;
    // When false, Build leaves the key unwritten; it does not remove one that is already stored.
    bool tutorialSeen = true;  // the stored "Tutorial" key exists
};

class SalonTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The process id keeps test processes running side by side apart, and the test name
        // separates the tests within one process.
        dataDir = std::filesystem::path(::testing::TempDir()) /
                  ("salon_level_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        engine::DataFolder::Init(dataDir.string());
        // A fixed seed makes draws from the engine's generator repeat from run to run.
        engine::Random::Seed(7);
    }
    void TearDown() override {
        GameTest::TearDown();
        // With an error code the removal reports failure instead of throwing, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    engine::GameObject* Panel(engine::Transform* parent, const std::string& name, bool shown = false) {
        engine::GameObject* p = engine::CreateUIObject(e, name, parent, {200, 60});
        p->SetActive(shown);
        return p;
    }

    // Builds the scene and wakes it; the level object starts when the
    // manager activates it.
    void Build(const LevelSetup& setup) {
        if (setup.tutorialSeen) engine::Prefs::SetString(PrefKeys::Tutorial, "Shown");
        // Set before the scene is built. The same number picks the level object further down, so
        // the level the game opens is the one configured here.
        Global::Level = setup.levelNum;
        e.Build([&] {
            engine::Canvas* hudCanvas = engine::CreateCanvas(e, "HUD");
            hud = &hudCanvas->gameObject();
            engine::Transform* h = &hud->transform();
            e.CreateObject("Fader")->AddComponent<Fade>();

            engine::GameObject* to = engine::CreateUIObject(e, "Toaster", h);
            toaster = to->AddComponent<WarningText>();
            toaster->text = engine::CreateText(e, "ToastText", &to->transform(), "", {300, 40});
            toaster->tween = to->AddComponent<engine::TweenPosition>();

            engine::Canvas* indicatorCanvas = engine::CreateCanvas(e, "IndicatorCanvas", 2);
            engine::GameObject* ov = engine::CreateUIObject(e, "Indicators", &indicatorCanvas->transform());
            ov->GetComponent<engine::RectTransform>()->Stretch();
            overlay = ov->AddComponent<OffScreenIndicator>();

            engine::GameObject* rig = e.CreateObject("WalkingRig");
            hands = e.CreateObject("Hands", &rig->transform())->AddComponent<ChefController>();

            engine::GameObject* mo = e.CreateObject("Manager");
            mo->AddComponent<engine::AudioSource>()->playOnAwake = false;
            m = mo->AddComponent<Manager>();
            m->canvas = hud;
            m->chefController = hands;
            m->IndicatorCnv = indicatorCanvas;
            m->offScnInd = overlay;
            m->FPSPlayer = e.CreateObject("FPSPlayer");
            // Starts hidden so that a test can see the moment the opening fade brings the player
            // in.
            m->FPSPlayer->SetActive(false);
            m->FPSCotrollerPanel = Panel(h, "WalkControls");

            engine::GameObject* lep = Panel(h, "LevelEndPanel");
            engine::Transform* p = &lep->transform();
            m->LevelEndPanel = lep;
            m->AccuracyBar = engine::CreateImage(e, "AccuracyBar", p, {200, 20});
            m->AccuracyBar->type = engine::Image::Type::Filled;
            m->AccuracyTxt = engine::CreateText(e, "AccuracyTxt", p, "", {100, 30});
            m->TimeTaken = engine::CreateText(e, "TimeTaken", p, "", {100, 30});
            m->CoinCount = engine::CreateText(e, "CoinCount", p, "", {100, 30});
            m->LEScreenShot = engine::CreateImage(e, "LEScreenShot", p, {160, 90});
            // The parts of the results panel that depend on the verdict are hidden one by one, not
            // just through their parent. Showing the panel alone therefore reveals no verdict, and
            // tests can check each part's own active flag.
            m->LEPenalResumeToComplete = Panel(p, "ResumeToComplete")->AddComponent<engine::TweenPosition>();
            m->LEPenalResumeToFail = Panel(p, "ResumeToFail")->AddComponent<engine::TweenPosition>();
            m->customerTaskComplete = Panel(p, "CustomerDone");
            m->customerTaskFailed = Panel(p, "CustomerFailed");
            m->nextLevelBtn = Panel(p, "NextLevel");
            m->LevelCompleteHeading = Panel(p, "LevelCompleteHeading")->AddComponent<engine::TweenScale>();
            m->RateUsPenal = Panel(h, "RateUs");
            m->chiar = engine::CreateImage(e, "ChairIcon", h, {40, 40});
            m->clock = engine::CreateImage(e, "ClockIcon", h, {20, 20});
            m->clock->gameObject().SetActive(false);
            m->waitingIconTween = m->chiar->gameObject().AddComponent<engine::TweenScale>();
            // The two sprites look alike but are separate objects, because the tests tell a vacant
            // from a waiting state by comparing the icon's sprite with each of them.
            m->vacant = engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2), {0, 0, 2, 2});
            m->waiting = engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2), {0, 0, 2, 2});
            m->innerBar = engine::CreateImage(e, "ProgressBar", h, {200, 10});
            m->GetMoreTimeDlgTween = Panel(h, "MoreTimeOffer")->AddComponent<engine::TweenPosition>();

            engine::GameObject* doneObj = &engine::CreateImage(e, "DoneBtn", h, {120, 50})->gameObject();
            doneObj->SetActive(false);
            done = doneObj->AddComponent<engine::Button>();
            done->onClick.AddListener([this] { m->Submit(); });
            m->DoneBtn = doneObj;

            engine::GameObject* tut = Panel(h, "TutorialOverlay");
            tutorial = tut->AddComponent<Tutorial>();
            m->Tutorial = tut;

            engine::GameObject* hangerObj = e.CreateObject("ApronHanger");
            // Placed away from the origin so that an apron left at a default position would not
            // pass for one put on the hanger.
            hangerObj->transform().SetPosition({-3, 1, 0});
            m->apronHangingPoint = &hangerObj->transform();
            // Each call builds a fresh object with its own Pickable, so picking one apron up does
            // not mark the next. The flow tests find the copy as "Apron", the template's name, not
            // the name given inside the function.
            m->apron = engine::Template{"Apron", [](engine::Engine& en) {
                                            engine::GameObject* a = en.CreateObject("apron copy");
                                            a->AddComponent<Pickable>();
                                            return a;
                                        }};

            engine::GameObject* clockObj = engine::CreateUIObject(e, "Clock", h);
            auto* speaker = clockObj->AddComponent<engine::AudioSource>();
            speaker->playOnAwake = false;
            clock = clockObj->AddComponent<TimerClock>();
            clock->clockTimerOuterBar = engine::CreateImage(e, "ClockRing", &clockObj->transform(), {80, 80});
            clock->clockTimerOuterBar->type = engine::Image::Type::Filled;
            // The ring fills as the customer's time is used up. A flow test sets it to 0.8 to
            // stand for a clock that is mostly down.
            clock->clockTimerOuterBar->SetFillAmount(0.0f);
            clock->hourNeedle =
                engine::CreateUIObject(e, "Hour", &clockObj->transform())->AddComponent<engine::Rotator>();
            clock->minuteNeedle =
                engine::CreateUIObject(e, "Minute", &clockObj->transform())->AddComponent<engine::Rotator>();
            clock->audioSource = speaker;

            // All ten exist, inactive, so that level n sits at index n - 1: level 4 is "Level4" at
            // index 3. Only the chosen one gets a level script.
            for (int i = 1; i <= 10; ++i) {
                engine::GameObject* lvl = e.CreateObject("Level" + std::to_string(i));
                lvl->SetActive(false);
                m->levels.emplace_back(lvl);
            }
            engine::GameObject* levelObj = m->levels[static_cast<size_t>(setup.levelNum - 1)].get();
            // The object is still inactive here, so the fields set below are in place before the
            // script starts.
            level = levelObj->AddComponent<LevelManager>();
            level->totalCustomers = setup.customers;
            level->MinimumAccuracy = setup.minimumAccuracy;
            level->customerTime = setup.customerTime;
            level->OptimalTime = setup.optimalTime;
            level->customers.push_back(CustomerTemplate());
            for (int c = 0; c < setup.chairs; ++c) {
                engine::GameObject* chairObj = e.CreateObject("Chair" + std::to_string(c));
                // Chairs stand at x = 0, 2, 4 and so on, so a customer's position shows which
                // chair was taken.
                chairObj->transform().SetPosition({2.0f * static_cast<float>(c), 0, 3});
                auto* seat = chairObj->AddComponent<ControllerConversionTrigger>();
                engine::GameObject* sit = e.CreateObject("Seat", &chairObj->transform());
                seat->customerSittingPosition = &sit->transform();
                seat->camTarget = &sit->transform();
                // The chair number is captured by value because the event fires long after the
                // loop variable is gone.
                seat->OnSeatTaken.AddListener([this, c] { seatEvents.push_back("taken " + std::to_string(c)); });
                seat->OnSeatVacant.AddListener([this, c] { seatEvents.push_back("vacant " + std::to_string(c)); });
                // Both lists get the chair at the same index, so a customer's sittingPositionInd
                // also indexes the fixture's list.
                chairs.push_back(seat);
                level->sittingPositions.emplace_back(seat);
            }
        });
    }

    static engine::Template CustomerTemplate() {
        return engine::Template{"Customer", [](engine::Engine& en) {
                                    engine::GameObject* root = en.CreateObject("Customer");
                                    auto* customer = root->AddComponent<Customer>();
                                    engine::GameObject* styleObj = en.CreateObject("StyleA", &root->transform());
                                    styleObj->SetActive(false);
                                    auto* style = styleObj->AddComponent<HairStyle>();
                                    engine::GameObject* hair = en.CreateObject("Hair", &styleObj->transform());
                                    // The mesh is made inside the function so that each customer
                                    // owns one. Cut writes to the mesh in place, and a mesh shared
                                    // between copies would lose hair for every customer at once.
                                    auto mesh = std::make_shared<engine::Mesh>();
                                    // Only the number of indices matters to these tests, so every
                                    // triangle is a degenerate 0, 0, 0 and no vertices are
                                    // supplied.
                                    mesh->SetTriangles(std::vector<uint32_t>(kHairIndices, 0));
                                    hair->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
                                    style->accuracyCalculator.RemovingHairs.emplace_back(hair);
                                    customer->hairStyles.emplace_back(style);
                                    return root;
                                }};
    }

    // Cuts away `share` (0..1) of a customer's hair triangles.
    static void Cut(Customer& customer, float share) {
        HairStyle* style = customer.hairStyles.front().get();
        engine::GameObject* hair = style->accuracyCalculator.RemovingHairs.front().get();
        auto* filter = hair->GetComponent<engine::MeshFilter>();
        // The share is taken from the full 300 indices, not from what is left, so a second call
        // replaces the first: 0.49 keeps 153 indices, and 0.5 afterwards keeps 150. Adding 0.5
        // rounds to the nearest count. For a share of 0.8 the float product falls just below 60,
        // and plain truncation would keep 59.
        const int keep = static_cast<int>(static_cast<float>(kHairIndices) * (1.0f - share) + 0.5f);
        filter->sharedMesh()->SetTriangles(std::vector<uint32_t>(static_cast<size_t>(keep), 0));
    }

    // Steps frames until the condition holds; false if it did not within
    // `seconds` of real time.
    bool RunUntil(const std::function<bool()>& condition, float seconds, float dt = 1.0f / 60.0f) {
        // Rounded to whole frames: 5 seconds at 1/60 gives 300 steps. The condition is tested
        // before each step, so one that already holds costs no frame, and once more at the end to
        // catch the effect of the last step.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            e.Step(dt);
        }
        return condition();
    }

    // Lets the opening fade finish and the first customer sit down.
    void StartLevel(const LevelSetup& setup) {
        Build(setup);
        // A fatal assertion leaves only this helper, not the test that called it, and it requires
        // the helper to return void.
        ASSERT_TRUE(RunUntil([this] { return !level->waitingCustomers.empty(); }, 5.0f));
        e.Step(1.0f / 60.0f);  // the customer's first frame chooses its style
    }

    // Hands the first waiting customer in with the Done button, and waits
    // until its results panel has picked its variant.
    void HandIn() {
        // Counted before the click so that the wait needs a new entry; otherwise a second hand-in
        // would be satisfied by the first one's result.
        const size_t before = TraceOf("results").size();
        m->DoneBtn->SetActive(true);
        ASSERT_TRUE(services.ui->Click(*done));
        ASSERT_TRUE(RunUntil([&] { return TraceOf("results").size() > before; }, 10.0f));
    }

    // The front of the queue is the customer who came first and whom the next hand-in judges. Null
    // when nobody waits.
    Customer* First() const {
        return level->waitingCustomers.empty() ? nullptr : level->waitingCustomers.front().get();
    }

    std::filesystem::path dataDir;
    // These pointers do not own anything; the objects belong to the engine's scene and must not be
    // deleted here.
    engine::GameObject* hud = nullptr;
    Manager* m = nullptr;
    LevelManager* level = nullptr;
    WarningText* toaster = nullptr;
    OffScreenIndicator* overlay = nullptr;
    ChefController* hands = nullptr;
    TimerClock* clock = nullptr;
    engine::Button* done = nullptr;
    Tutorial* tutorial = nullptr;
    std::vector<ControllerConversionTrigger*> chairs;
    std::vector<std::string> seatEvents;
};

}  // namespace salon::test
