#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/screen/ControlNames.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenPosition.h"
#include "src/frontend/Dialogue.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"
#include "src/frontend/WarningText.h"
#include "src/gameplay/Manager.h"
#include "src/gameplay/TimerClock.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/Pickable.h"
#include "src/interaction/platform/FirstPersonController.h"
#include "tests/support/GameFixture.h"

namespace {

using salon::Manager;
using salon::content::ControlNames;

class GamePlaySceneTest : public salon::testing::GameFixture {
protected:
    void Load(int width = 1280, int height = 720) {
        engine::Screen::SetSize(width, height);
        salon::Global::ResetForTests();
        salon::LaunchSettings launch;
        launch.level = 1;
        salon::RegisterScenes(engine, launch);
        ASSERT_TRUE(engine.scenes().LoadNow(salon::StartScene(engine)));
        Step();
    }

    engine::GameObject* Named(const std::string& name) {
        for (const auto& o : engine.objects())
            if (o->name() == name) return o.get();
        return nullptr;
    }

    // A tap on the screen where the object sits, as a finger would give it.
    void TapOn(engine::GameObject& o) {
        const engine::Rect r = o.GetComponent<engine::RectTransform>()->screenRect();
        Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }

    // Past the first-time overlay: the level's clock and customers start.
    void StartPlaying() {
        Load();
        engine::GameObject* words = Named(ControlNames::TutorialText);
        ASSERT_NE(words, nullptr);
        ASSERT_TRUE(StepUntil([&] { return words->activeInHierarchy(); }, 10.0f));

        // The screen is still uncovering; a player taps until the game goes.
        engine::GameObject* overlay = Named(ControlNames::TapToStart);
        for (int i = 0; i < 60 && overlay->activeSelf(); ++i) TapOn(*overlay);
        ASSERT_FALSE(overlay->activeSelf());
        ASSERT_TRUE(StepUntil(
            [] { return salon::TimerClock::Instance && salon::TimerClock::Instance->remainingTime() > 0; }, 5.0f));
    }

    size_t CountTraced(std::string_view kind, std::string_view fragment) const {
        size_t n = 0;
        for (const std::string& l : Traced(kind))
            if (l.find(fragment) != std::string::npos) ++n;
        return n;
    }
};

// A press held on the right pick button while the pointer aims at the
// apron fills the button's ring and then takes the apron; letting go picks
// nothing more. The press-and-hold hint pops up once, and the button keeps
// its disc while its icon turns to "drop".
TEST_F(GamePlaySceneTest, HoldingThePickButtonFillsItsRingAndThenPicks) {
    StartPlaying();
    Manager* m = Manager::manager.get();
    salon::FirstPersonController* walker = m->FPSPlayer->GetComponent<salon::FirstPersonController>();
    ASSERT_NE(walker, nullptr);
    // Beside the hanger, facing it, then a drag down the look pad to aim low
    // at the apron.
    const engine::Vec3 hanger = m->apronHangingPoint->position();
    m->FPSPlayer->transform().SetPosition({hanger.x - 0.6f, 0.0f, hanger.z});
    walker->SetRotation(engine::Quat::Euler(0, 90, 0));
    Drag({900, 500}, {900, 233}, 20, 1);
    engine::GameObject* pick = Named(ControlNames::PickRight);
    ASSERT_TRUE(StepUntil([&] { return pick->activeInHierarchy(); }, 2.0f));
    salon::Pickable* apron = nullptr;
    for (salon::Pickable* p : engine.FindObjectsOfType<salon::Pickable>())
        if (p->gameObject().name() == "Apron") apron = p;
    ASSERT_NE(apron, nullptr);
    auto* disc = pick->GetComponent<engine::Image>();
    const engine::SpritePtr discFace = disc->sprite;
    auto* ring = Named(ControlNames::HoldRing)->GetComponent<engine::Image>();

    const engine::Rect r = pick->GetComponent<engine::RectTransform>()->screenRect();
    TouchDown(0, {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    StepSeconds(0.4f);
    EXPECT_GT(ring->fillAmount(), 0.2f);
    EXPECT_LT(ring->fillAmount(), 0.9f);
    EXPECT_FALSE(apron->RightGoingToPick) << "a hold picks only once its ring is full";
    ASSERT_TRUE(StepUntil([&] { return apron->RightGoingToPick; }, 1.0f));
    EXPECT_EQ(m->chefController->curPicked.get(), apron);
    TouchUp(0);
    ASSERT_TRUE(StepUntil([&] { return apron->Picked && m->chefController->rightHandOccupied; }, 4.0f));
    StepSeconds(0.5f);
    EXPECT_EQ(Traced("pick").size(), 1u);
    EXPECT_TRUE(apron->Picked) << "letting go of a hold that picked does not drop";
    EXPECT_EQ(disc->sprite, discFace) << "the button keeps its disc";
    EXPECT_TRUE(engine::Prefs::HasKey(salon::PrefKeys::PNH));
    EXPECT_NEAR(Named(ControlNames::PressAndHold)->transform().localScale().x, 1.0f, 0.01f);
    StepSeconds(4.5f);
    EXPECT_NEAR(Named(ControlNames::PressAndHold)->transform().localScale().x, 0.0f, 0.01f)
        << "the hint goes after 4 s";
}

// The capture at a hand-in hides the play screen's drawing only: the clock
// under it keeps its countdown, so a customer who failed by the clock is
// timed out again while the ring stays full, and a toast shown at the
// hand-in still slides away.
TEST_F(GamePlaySceneTest, AfterAFailedHandInTheClockCountsDownAndTimesUpAgain) {
    StartPlaying();
    salon::TimerClock* clock = salon::TimerClock::Instance.get();
    ASSERT_TRUE(StepUntil([&] { return CountTraced("results", "\"variant\":\"failed\"") > 0; }, 240.0f));
    EXPECT_EQ(CountTraced("toast", "\"text\":\"Time Up\""), 1u);
    engine::GameObject* keepCutting = Named(ControlNames::TryAgain);
    ASSERT_NE(keepCutting, nullptr);
    ASSERT_TRUE(StepUntil([&] { return keepCutting->activeInHierarchy(); }, 3.0f));
    StepSeconds(0.6f);  // the strip slides in
    TapOn(*keepCutting);
    EXPECT_FALSE(Manager::manager->LevelEndPanel->activeSelf());
    EXPECT_TRUE(Manager::manager->canvas->activeSelf());

    const float before = clock->remainingTime();
    StepSeconds(3.0f);
    EXPECT_LE(clock->remainingTime(), before - 2.0f) << "the countdown goes on after the hand-in";
    ASSERT_TRUE(StepUntil([&] { return CountTraced("toast", "\"text\":\"Time Up\"") > 1; }, 10.0f));
    ASSERT_TRUE(StepUntil([&] { return CountTraced("results", "\"variant\":\"failed\"") > 1; }, 20.0f));
    ASSERT_TRUE(StepUntil([] { return !salon::WarningText::warning->Toasted; }, 5.0f));
}

TEST_F(GamePlaySceneTest, TheManagerAndTheSceneSingletonsAreInPlace) {
    Load();
    Manager* m = Manager::manager.get();
    ASSERT_NE(m, nullptr);
    EXPECT_NE(salon::TimerClock::Instance.get(), nullptr);
    EXPECT_NE(salon::WarningText::warning.get(), nullptr);
    EXPECT_NE(salon::Dialogue::DLG.get(), nullptr);
    EXPECT_EQ(m->levels.size(), static_cast<size_t>(Manager::kLastLevel));

    struct Field {
        const char* name;
        bool set;
    };
    const Field fields[] = {
        {"FPSPlayer", bool(m->FPSPlayer)},
        {"canvas", bool(m->canvas)},
        {"LevelEndPanel", bool(m->LevelEndPanel)},
        {"LEPenalResumeToComplete", bool(m->LEPenalResumeToComplete)},
        {"LEPenalResumeToFail", bool(m->LEPenalResumeToFail)},
        {"AccuracyBar", bool(m->AccuracyBar)},
        {"AccuracyTxt", bool(m->AccuracyTxt)},
        {"TimeTaken", bool(m->TimeTaken)},
        {"CoinCount", bool(m->CoinCount)},
        {"LevelCompleteHeading", bool(m->LevelCompleteHeading)},
        {"customerTaskComplete", bool(m->customerTaskComplete)},
        {"customerTaskFailed", bool(m->customerTaskFailed)},
        {"LEScreenShot", bool(m->LEScreenShot)},
        {"FPSCotrollerPanel", bool(m->FPSCotrollerPanel)},
        {"ObjectivePenal", bool(m->ObjectivePenal)},
        {"PausePenal", bool(m->PausePenal)},
        {"LevelFailPenal", bool(m->LevelFailPenal)},
        {"RateUsPenal", bool(m->RateUsPenal)},
        {"NotePanel", bool(m->NotePanel)},
        {"loading", bool(m->loading)},
        {"GPTaskStyle", bool(m->GPTaskStyle)},
        {"LETaskStyle", bool(m->LETaskStyle)},
        {"TaskStyle", bool(m->TaskStyle)},
        {"levelCompleteSound", bool(m->levelCompleteSound)},
        {"levelFailSound", bool(m->levelFailSound)},
        {"buttonClickSound", bool(m->buttonClickSound)},
        {"customerBell", bool(m->customerBell)},
        {"source", bool(m->source)},
        {"nextLevelBtn", bool(m->nextLevelBtn)},
        {"GamePlayMusic", bool(m->GamePlayMusic)},
        {"volOn", bool(m->volOn)},
        {"volOff", bool(m->volOff)},
        {"Volume", bool(m->Volume)},
        {"vidNotPanel", bool(m->vidNotPanel)},
        {"ResumePanel", bool(m->ResumePanel)},
        {"IndicatorCnv", bool(m->IndicatorCnv)},
        {"apronHangingPoint", bool(m->apronHangingPoint)},
        {"vacant", bool(m->vacant)},
        {"waiting", bool(m->waiting)},
        {"chiar", bool(m->chiar)},
        {"clock", bool(m->clock)},
        {"waitingIconTween", bool(m->waitingIconTween)},
        {"VideoNotAvailableDlg", bool(m->VideoNotAvailableDlg)},
        {"innerBar", bool(m->innerBar)},
        {"DoneBtn", bool(m->DoneBtn)},
        {"GetMoreTimeDlgTween", bool(m->GetMoreTimeDlgTween)},
    };
    for (const Field& f : fields) EXPECT_TRUE(f.set) << f.name;
    for (const auto& tool : m->tools) EXPECT_TRUE(bool(tool));
    EXPECT_EQ(m->tools.size(), 4u);
    EXPECT_TRUE(m->GamePlayMusic->loop);
}

TEST_F(GamePlaySceneTest, EveryButtonDoesSomethingWhenPressed) {
    Load();
    std::vector<engine::Button*> buttons;
    for (const auto& o : engine.objects())
        for (engine::Button* b : o->GetComponents<engine::Button>()) buttons.push_back(b);
    ASSERT_GT(buttons.size(), 20u);
    for (engine::Button* b : buttons) EXPECT_GT(b->onClick.count(), 0u) << b->gameObject().name();
}

TEST_F(GamePlaySceneTest, TheDialogueBarShowsOnlyWhileALineIsOnIt) {
    Load();
    engine::GameObject* bar = nullptr;
    for (const auto& o : engine.objects())
        if (o->name() == ControlNames::DialogueBar) bar = o.get();
    ASSERT_NE(bar, nullptr);
    auto* backing = bar->GetComponent<engine::Image>();
    ASSERT_NE(backing, nullptr);
    Step();
    EXPECT_FALSE(backing->enabled());
    salon::Dialogue::DLG->UpdateDlg("Drag Scissor To Cut Hairs");
    Step(3);
    EXPECT_TRUE(backing->enabled());
    salon::Dialogue::DLG->UpdateDlg("");
    Step();
    EXPECT_FALSE(backing->enabled());
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Each variant of the results panel: its strip slid fully in beside the
// level buttons; no button may lie over another, or a tap meant for one
// (next customer, keep cutting) lands on its neighbour (replay, menu).
TEST_F(GamePlaySceneTest, ResultsButtonsNeverLieOverEachOther) {
    Load();
    Manager* m = Manager::manager.get();
    ASSERT_NE(m, nullptr);
    m->LevelEndPanel->SetActive(true);
    for (engine::TweenPosition* strip : {m->LEPenalResumeToComplete.get(), m->LEPenalResumeToFail.get()}) {
        ASSERT_NE(strip, nullptr);
        for (engine::TweenPosition* other : {m->LEPenalResumeToComplete.get(), m->LEPenalResumeToFail.get()})
            other->gameObject().SetActive(other == strip);
        strip->Sample(1.0f, true);
        std::vector<engine::Button*> shown;
        for (const auto& o : engine.objects())
            if (o->activeInHierarchy() && o->transform().IsChildOf(m->LevelEndPanel->transform()))
                for (engine::Button* b : o->GetComponents<engine::Button>()) shown.push_back(b);
        ASSERT_GE(shown.size(), 3u) << strip->gameObject().name();
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(Overlap(shown[i]->gameObject().GetComponent<engine::RectTransform>()->screenRect(),
                                     shown[j]->gameObject().GetComponent<engine::RectTransform>()->screenRect()))
                    << strip->gameObject().name() << ": " << shown[i]->gameObject().name() << " overlaps "
                    << shown[j]->gameObject().name();
    }
}

// The controls shown during walking play must sit on the screen, away from
// each other, at a desktop size and at common phone sizes.
class GamePlayLayoutTest : public GamePlaySceneTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(GamePlayLayoutTest, WalkingControlsAreOnScreenAndApart) {
    const auto [w, h] = GetParam();
    Load(w, h);
    const char* names[] = {ControlNames::Joystick,        ControlNames::PickRight,     ControlNames::PickLeft,
                           ControlNames::SwitchHand,      ControlNames::PauseButton,   ControlNames::VolumeButton,
                           ControlNames::ObjectiveButton, ControlNames::TaskStyleCard, ControlNames::TimerClock,
                           ControlNames::ProgressFrame};
    std::vector<engine::Rect> rects;
    for (const char* n : names) {
        // The pick buttons wait hidden until a pointer aims at something.
        engine::GameObject* o = nullptr;
        for (const auto& obj : engine.objects())
            if (obj->name() == n) o = obj.get();
        ASSERT_NE(o, nullptr) << n;
        const engine::Rect r = o->GetComponent<engine::RectTransform>()->screenRect();
        EXPECT_GE(r.x, 0) << n;
        EXPECT_GE(r.y, 0) << n;
        EXPECT_LE(r.x + r.width, static_cast<float>(w) + 0.5f) << n;
        EXPECT_LE(r.y + r.height, static_cast<float>(h) + 0.5f) << n;
        // Whatever takes a touch is big enough for a thumb.
        if (o->GetComponent<engine::Button>()) {
            EXPECT_GE(std::min(r.width, r.height), 48.0f) << n;
        }
        rects.push_back(r);
    }
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const engine::Rect &a = rects[i], &b = rects[j];
            EXPECT_FALSE(Overlap(a, b)) << names[i] << " overlaps " << names[j];
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, GamePlayLayoutTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2340, 1080},
                                           std::pair{1334, 750}, std::pair{1024, 768}));

}  // namespace
