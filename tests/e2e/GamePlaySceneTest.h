#pragma once
// The real "GamePlay" scene, stepped in process and played through input
// the way a player gives it: taps on the screen where the controls sit,
// drags on the look pad, fingers on the tools in barber mode. Where a test
// needs the player somewhere, it puts the walker there, as a player who
// walked would stand.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "content/Content.h"
#include "content/screen/ControlNames.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/storage/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"
#include "src/gameplay/ControllerConversionTrigger.h"
#include "src/gameplay/ControllerConverter.h"
#include "src/gameplay/Customer.h"
#include "src/gameplay/LevelManager.h"
#include "src/gameplay/Manager.h"
#include "src/gameplay/TimerClock.h"
#include "src/hair/HairStyle.h"
#include "src/hair/Instrument.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/Pickable.h"
#include "src/interaction/platform/FirstPersonController.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TraceReader.h"

namespace salon::testing {

class GamePlaySceneTest : public GameFixture {
public:
    GamePlaySceneTest() = default;
    explicit GamePlaySceneTest(const engine::ServiceSettings& settings) : GameFixture(settings) {}

    // Open to the tables of cases that drive the scene through a reference.
    using GameFixture::CountSounds;
    using GameFixture::CountTraced;
    using GameFixture::engine;
    using GameFixture::logLines;
    using GameFixture::Step;
    using GameFixture::StepSeconds;
    using GameFixture::StepUntil;
    using GameFixture::Tap;
    using GameFixture::Traced;
    using GameFixture::Type;

    static constexpr float kLookDegreesPerPixel = 0.15f;  // the look pad's drag to the walker's turn
    static constexpr float kEyeHeight = 1.6f;

    // The house ad service is there only for the tests of adverts and video
    // rewards: the others meet no advert on the way.
    bool houseAds = false;
    // Level 1 walks a player who has never completed it through the first
    // customer; the tests of everything else play it as a returning player.
    bool firstVisit = false;

    void Load(int width = 1280, int height = 720, int level = 1) {
        engine::Screen::SetSize(width, height);
        Global::ResetForTests();
        if (!firstVisit && engine::Prefs::GetInt(PrefKeys::CompletedLevels, 0) < 1)
            engine::Prefs::SetInt(PrefKeys::CompletedLevels, 1);
        LaunchSettings launch;
        launch.level = level;
        launch.ads = houseAds;
        RegisterScenes(engine, launch);
        ASSERT_TRUE(engine.scenes().LoadNow(StartScene(engine, launch)));
        Step();
    }

    engine::GameObject* Named(const std::string& name) {
        for (const auto& o : engine.objects())
            if (o->name() == name) return o.get();
        return nullptr;
    }

    // A tap on the screen where the object sits, as a finger would give it.
    void TapOn(engine::GameObject& o) { Tap(CentreOf(o)); }
    engine::Vec2 CentreOf(engine::GameObject& o) {
        const engine::Rect r = o.GetComponent<engine::RectTransform>()->screenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }

    // Past the first-time overlay: the level's clock and customers start.
    void StartPlaying(int level = 1) {
        Load(1280, 720, level);
        engine::GameObject* words = Named(content::ControlNames::TutorialText);
        ASSERT_NE(words, nullptr);
        // The overlay comes once per installation; a later start goes straight on.
        const auto running = [] { return TimerClock::Instance && TimerClock::Instance->remainingTime() > 0; };
        ASSERT_TRUE(StepUntil([&] { return words->activeInHierarchy() || running(); }, 10.0f));
        // The screen is still uncovering; a player taps until the game goes.
        engine::GameObject* overlay = Named(content::ControlNames::TapToStart);
        for (int i = 0; i < 60 && overlay->activeSelf(); ++i) TapOn(*overlay);
        ASSERT_FALSE(overlay->activeSelf());
        // The screen has uncovered: nothing lies over the controls.
        ASSERT_TRUE(StepUntil([&] { return !Named("FadeImage"); }, 5.0f));
        ASSERT_TRUE(StepUntil([] { return TimerClock::Instance && TimerClock::Instance->remainingTime() > 0; }, 5.0f));
    }

    // Starts play on level 1 with a first customer who asked for `style`,
    // trying seeds until one brings such a customer.
    void StartWithStyle(const std::string& style) {
        for (int seed = 1; seed < 64; ++seed) {
            engine::Random::Seed(static_cast<uint32_t>(seed));
            engine::Prefs::DeleteAll();
            StartPlaying();
            if (::testing::Test::HasFatalFailure()) return;
            ASSERT_TRUE(StepUntil([&] { return First() && First()->curHairStyle; }, 5.0f));
            if (First()->curHairStyle->gameObject().name() == style) return;
        }
        FAIL() << "no seed brings a customer who wants " << style;
    }
    Customer* First() {
        LevelManager* lm = Level();
        return lm && !lm->waitingCustomers.empty() ? lm->waitingCustomers.front().get() : nullptr;
    }

    Manager& M() { return *Manager::manager; }
    LevelManager* Level() { return engine.FindObjectOfType<LevelManager>(); }
    ControllerConverter& Converter() { return *engine.FindObjectOfType<ControllerConverter>(); }

    // The walker stands at `feet`, turned toward `target`, and a drag on the
    // look pad tilts the view onto it.
    void StandAndAim(const engine::Vec3& feet, const engine::Vec3& target) {
        engine::GameObject& body = *M().FPSPlayer;
        auto* walker = body.GetComponent<FirstPersonController>();
        const engine::Vec3 d = target - feet;
        const float yaw = std::atan2(d.x, d.z) * 57.29578f;
        body.transform().SetPosition(feet);
        walker->SetRotation(engine::Quat::Euler(0, yaw, 0));
        const float horiz = std::sqrt(d.x * d.x + d.z * d.z);
        const float pitch = std::atan2(feet.y + kEyeHeight - target.y, horiz) * 57.29578f - walker->pitch();
        const float dy = -pitch / kLookDegreesPerPixel;
        Drag({900, 420}, {900, 420 + dy}, 20, 1);
        Step(2);
    }

    // Takes a thing with the right hand: stands beside it, aims and taps
    // the pick button; true once the hand holds it.
    bool Take(Pickable& thing, const engine::Vec3& from) {
        StandAndAim(from, thing.transform().position());
        engine::GameObject* pick = Named(content::ControlNames::PickRight);
        if (!StepUntil([&] { return pick->activeInHierarchy(); }, 2.0f)) return false;
        TapOn(*pick);
        return StepUntil([&] { return thing.Picked && M().chefController->rightHandOccupied; }, 5.0f);
    }

    // Takes tool `k` of the trolley (scissors, razor, trimmer, brush).
    bool TakeTool(int k) {
        auto* tool = M().tools[static_cast<size_t>(k)]->GetComponent<Pickable>();
        const engine::Vec3 at = tool->transform().position();
        return Take(*tool, {at.x + 0.7f, 0, at.z});
    }

    // Takes the apron from its hanger and drops it on the first chair's
    // customer; true once the customer's adjusting point has caught it.
    bool PutTheCapeOn() {
        Pickable* apron = nullptr;
        for (Pickable* p : engine.FindObjectsOfType<Pickable>())
            if (p->gameObject().name() == "Apron") apron = p;
        if (!apron) return false;
        const engine::Vec3 hanger = M().apronHangingPoint->position();
        if (!Take(*apron, {hanger.x - 0.6f, 0, hanger.z})) return false;
        const engine::Vec3 point = Level()->sittingPositions[0]->apronAdjustingPosition->position();
        StandAndAim({point.x + 0.65f, 0, point.z}, point);
        engine::GameObject* pick = Named(content::ControlNames::PickRight);
        if (!StepUntil([&] { return pick->activeInHierarchy(); }, 2.0f)) return false;
        TapOn(*pick);
        return StepUntil([&] { return !M().chefController->rightHandOccupied; }, 5.0f) && (StepSeconds(1.5f), true);
    }

    // Walks into the first chair's volume with what the hands hold and taps
    // Start Cutting; true once in barber mode.
    bool SitDownToCut() {
        LevelManager* lm = Level();
        if (!lm || lm->sittingPositions.empty()) return false;
        const engine::Transform& chair = lm->sittingPositions[0]->transform();
        M().FPSPlayer->transform().SetPosition({chair.position().x, 0, chair.position().z - 0.7f});
        engine::GameObject* convert = Named(content::ControlNames::ConvertButton);
        if (!StepUntil([&] { return convert->activeInHierarchy(); }, 2.0f)) return false;
        TapOn(*convert);
        return StepUntil([&] { return Converter().curControllerMode == ControllerModes::BarberMode; }, 2.0f) &&
               (StepSeconds(0.5f), true);
    }

    // The head of the customer in the chair being worked at, on the screen,
    // and how tall it looks there.
    engine::Vec2 HeadOnScreen(float* radius = nullptr) {
        const engine::Vec3 head = Converter().target->position();
        const engine::Vec2 c = OnScreen(head);
        if (radius) *radius = std::fabs(OnScreen(head + engine::Camera::main()->transform().up() * 0.11f).y - c.y);
        return c;
    }

    // Where a world point is on the screen, through the camera in use.
    engine::Vec2 OnScreen(const engine::Vec3& p) {
        const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }

    // A finger put on the tool in hand and drawn from `from` to `to` over
    // `frames`, then lifted.
    // `each` runs after every frame of the stroke.
    void Stroke(const engine::Vec2& from, const engine::Vec2& to, int frames, const std::function<void()>& each = {}) {
        Instrument* tool = Converter().curInstrument.get();
        const engine::Vec2 grip = OnScreen(tool->transform().position());
        TouchDown(3, grip);
        Step();
        for (int i = 1; i <= 4; ++i) {
            TouchMove(3, engine::Vec2::Lerp(grip, from, static_cast<float>(i) / 4));
            Step();
        }
        for (int i = 1; i <= frames; ++i) {
            TouchMove(3, engine::Vec2::Lerp(from, to, static_cast<float>(i) / frames));
            Step();
            if (each) each();
        }
        TouchUp(3);
        Step();
    }
};

}  // namespace salon::testing
