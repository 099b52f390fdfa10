#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "content/Content.h"
#include "content/screen/ControlNames.h"
#include "content/screen/Sprites.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/storage/Png.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenPosition.h"
#include "src/common/AdService.h"
#include "src/frontend/Dialogue.h"
#include "src/interaction/AdjustingPoint.h"
#include "src/interaction/DummyHands.h"
#include "src/frontend/indicators/OffScreenIndicator.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"
#include "src/frontend/ShopName.h"
#include "src/frontend/WarningText.h"
#include "src/gameplay/Manager.h"
#include "src/hair/CameraMovement.h"
#include "src/hair/HairStyle.h"
#include "src/gameplay/TimerClock.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/Pickable.h"
#include "src/interaction/platform/FirstPersonController.h"
#include "tests/e2e/GamePlaySceneTest.h"
#include "tests/support/TextFit.h"

namespace {

using salon::Manager;
using salon::content::ControlNames;

using salon::testing::GamePlaySceneTest;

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

// A new player is led from the apron to its place on the customer, to the
// scissors and then to the customer's chair, where the chair markers glow
// until the player stands there.
TEST_F(GamePlaySceneTest, TheGuideAndTheChairMarkersLeadToTheCustomersChair) {
    StartPlaying();
    salon::ControllerConverter& conv = Converter();
    ASSERT_TRUE(conv.Particles);
    EXPECT_TRUE(conv.Particles->activeInHierarchy());
    salon::Pickable* apron = nullptr;
    for (salon::Pickable* p : engine.FindObjectsOfType<salon::Pickable>())
        if (p->gameObject().name() == "Apron") apron = p;
    ASSERT_NE(apron, nullptr);
    const engine::Vec3 hanger = M().apronHangingPoint->position();
    ASSERT_TRUE(Take(*apron, {hanger.x - 0.6f, 0, hanger.z}));
    salon::ControllerConversionTrigger& chair = *Level()->sittingPositions[0];
    const engine::Vec3 point = chair.apronAdjustingPosition->position();
    StandAndAim({point.x + 0.65f, 0, point.z}, point);
    ASSERT_TRUE(StepUntil([&] { return Named("PickRight")->activeInHierarchy(); }, 2.0f));
    TapOn(*Named("PickRight"));
    auto* catcher = chair.apronAdjustingPosition->gameObject().GetComponent<salon::AdjustingPoint>();
    ASSERT_TRUE(StepUntil([&] { return bool(catcher->curObj); }, 5.0f));
    ASSERT_TRUE(TakeTool(0));

    salon::OffScreenIndicator& arrows = *M().offScnInd;
    ASSERT_TRUE(StepUntil([&] { return arrows.ViewOf(&conv.transform()).exists; }, 2.0f));
    EXPECT_EQ(arrows.count(), 1);
    EXPECT_LT(engine::Vec3::Distance(conv.transform().position(), chair.customerSittingPosition->position()), 1.0f)
        << "the last arrow points at the customer's chair";

    M().FPSPlayer->transform().SetPosition({chair.transform().position().x, 0, chair.transform().position().z - 0.7f});
    ASSERT_TRUE(StepUntil([&] { return Named("ConvertButton")->activeInHierarchy(); }, 2.0f));
    EXPECT_FALSE(conv.Particles->activeInHierarchy());
    EXPECT_TRUE(StepUntil([&] { return arrows.count() == 0; }, 1.0f));
    M().FPSPlayer->transform().SetPosition({0, 0, -2.5f});
    ASSERT_TRUE(StepUntil([&] { return !Named("ConvertButton")->activeInHierarchy(); }, 2.0f));
    EXPECT_TRUE(conv.Particles->activeInHierarchy());
}

// What a player hears: a source that plays, is not muted, and the game's
// master volume is up.
bool AnythingHeard(engine::Engine& e) {
    if (engine::AudioListener::volume() <= 0.0f) return false;
    for (engine::AudioSource* s : e.FindObjectsOfType<engine::AudioSource>())
        if (s->isPlaying() && !s->mute) return true;
    return false;
}

// A game started with the sound off stays silent when the scissors, whose
// source was switched off at the start, come out in barber mode; the sound
// button brings their snips back.
TEST_F(GamePlaySceneTest, AGameStartedMutedStaysSilentUntilUnmuted) {
    engine::Prefs::SetInt(salon::PrefKeys::Volume, 0);
    StartPlaying();
    ASSERT_TRUE(TakeTool(0));
    ASSERT_TRUE(SitDownToCut());
    float r = 0;
    const engine::Vec2 head = HeadOnScreen(&r);
    bool heard = false, cutting = false;
    const auto listen = [&] {
        heard = heard || AnythingHeard(engine);
        cutting = cutting || salon::Global::cut;
    };
    Stroke({head.x, head.y + r * 1.3f}, {head.x, head.y - r * 1.3f}, 25, listen);
    EXPECT_TRUE(cutting) << "the scissors were at work";
    EXPECT_FALSE(heard);

    TapOn(*Named("VolumeButton"));
    Stroke({head.x + r * 0.3f, head.y + r * 1.3f}, {head.x + r * 0.3f, head.y - r * 1.3f}, 25, listen);
    EXPECT_TRUE(heard);
}

// The capture at a hand-in hides the play screen's drawing only: the clock
// under it keeps ticking, so a customer who failed by the clock is timed
// out again while the ring stays full (the time left standing at zero), and
// a toast shown at the hand-in still slides away.
TEST_F(GamePlaySceneTest, AfterAFailedHandInTheClockCountsDownAndTimesUpAgain) {
    StartPlaying();
    salon::TimerClock* clock = salon::TimerClock::Instance.get();
    ASSERT_TRUE(StepUntil([&] { return CountTraced("results", {{"variant", "failed"}}) > 0; }, 240.0f));
    EXPECT_EQ(CountTraced("toast", {{"text", "Time Up"}}), 1u);
    engine::GameObject* keepCutting = Named(ControlNames::TryAgain);
    ASSERT_NE(keepCutting, nullptr);
    ASSERT_TRUE(StepUntil([&] { return keepCutting->activeInHierarchy(); }, 3.0f));
    StepSeconds(0.6f);  // the strip slides in
    TapOn(*keepCutting);
    EXPECT_FALSE(Manager::manager->LevelEndPanel->activeSelf());
    EXPECT_TRUE(Manager::manager->canvas->activeSelf());

    StepSeconds(3.0f);
    EXPECT_EQ(clock->timePassedPercentage(), 1.0f);
    EXPECT_EQ(clock->remainingTime(), 0.0f) << "spent time does not run below zero";
    ASSERT_TRUE(StepUntil([&] { return CountTraced("toast", {{"text", "Time Up"}}) > 1; }, 10.0f));
    ASSERT_TRUE(StepUntil([&] { return CountTraced("results", {{"variant", "failed"}}) > 1; }, 20.0f));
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
    EXPECT_EQ(CountTraced("sound", {{"source", "GamePlayMusic"}}), 1u) << "the music starts once";
}

// Both pointers look from the middle of the screen: resting on the same
// tool, its name shows once under the aim, not once beside each dot.
TEST_F(GamePlaySceneTest, WhatBothHandsAimAtIsNamedOnce) {
    StartPlaying();
    auto* scissors = M().tools[0]->GetComponent<salon::Pickable>();
    const engine::Vec3 at = scissors->transform().position();
    StandAndAim({at.x + 0.7f, 0, at.z}, at);
    auto* both = Named(ControlNames::AimLabel)->GetComponent<engine::Text>();
    auto* right = Named("RightAim")->GetComponent<engine::Text>();
    auto* left = Named("LeftAim")->GetComponent<engine::Text>();
    ASSERT_TRUE(StepUntil([&] { return !both->text.empty(); }, 2.0f));
    EXPECT_NE(both->text.find("Scissor"), std::string::npos) << both->text;
    EXPECT_FALSE(right->enabled());
    EXPECT_FALSE(left->enabled());
    // Aimed at nothing, nothing is named.
    StandAndAim({0, 0, 0.3f}, {0, 2.9f, 0.3f});
    ASSERT_TRUE(StepUntil([&] { return both->text.empty(); }, 2.0f));
}

// The off-screen arrows draw beneath a card open over the play screen (the
// customer-done results point the arrow at the hanger while the card is
// up) and come back on top when it closes.
TEST_F(GamePlaySceneTest, TheArrowsDrawBeneathAnOpenCard) {
    StartPlaying();
    Manager* m = Manager::manager.get();
    auto* arrows = m->IndicatorCnv.get();
    auto* screen = m->canvas->GetComponent<engine::Canvas>();
    ASSERT_TRUE(arrows && screen);
    Step();
    EXPECT_GT(arrows->sortingOrder, screen->sortingOrder);
    m->offScnInd->AddIndicator(m->apronHangingPoint.get(), 0);
    m->LevelEndPanel->SetActive(true);
    Step();
    EXPECT_LT(arrows->sortingOrder, screen->sortingOrder);
    m->LevelEndPanel->SetActive(false);
    Step();
    EXPECT_GT(arrows->sortingOrder, screen->sortingOrder);
}

// An ad service whose every rewarded video is ready and watched to the end.
class WatchedAds : public engine::Component, public salon::AdService {
public:
    void Awake() override { salon::AdService::Register(*this, *this); }
    void OnDestroy() override { salon::AdService::Unregister(*this); }
    void ShowBanner(BannerPosition, BannerSize) override {}
    void ShowRectBanner(BannerPosition, BannerSize) override {}
    void HideRectBanner() override {}
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowRewardedVideo(Reward reward) override { reward(); }
    void ShowRewardedInterStitialHandler(Reward) override {}
    void giveReward() override {}
    void ShowInterstitial() override {}
    void ShowRewardedInterStitial(Reward) override {}
};

// Each button of the play screen, pressed where a player would meet it,
// does what it is there for: a panel opens or closes, the game stops or
// goes on, a scene loads, the clock gets time back, the view turns. The
// click every button makes is not an effect. A button with no case here
// fails the test, so a new one cannot go untried.
TEST_F(GamePlaySceneTest, EveryButtonDoesWhatItIsThereFor) {
    using T = GamePlaySceneTest;
    const auto panelShown = [](T& t, const char* name) { return t.Named(name)->activeInHierarchy(); };
    const auto scale = [] { return engine::Time::timeScale(); };
    // The scene that loaded after the press.
    const auto loaded = [](T& t, const std::string& scene) {
        t.Step(2);
        return t.CountTraced("scene", {{"name", scene}}) > 0;
    };
    const auto resultsWith = [](T& t, bool passed) {
        Manager& m = t.M();
        m.LevelEndPanel->SetActive(true);
        engine::TweenPosition* strip = passed ? m.LEPenalResumeToComplete.get() : m.LEPenalResumeToFail.get();
        strip->gameObject().SetActive(true);
        strip->Sample(1.0f, true);
    };
    const auto inBarberMode = [](T& t) {
        ASSERT_TRUE(t.TakeTool(0));
        ASSERT_TRUE(t.SitDownToCut());
    };
    const auto aimAtApron = [](T& t) {
        const engine::Vec3 hanger = t.M().apronHangingPoint->position();
        t.StandAndAim({hanger.x - 0.6f, 0, hanger.z}, hanger + engine::Vec3{0, -0.3f, 0});
    };
    const auto apron = [](T& t) {
        for (salon::Pickable* p : t.engine.FindObjectsOfType<salon::Pickable>())
            if (p->gameObject().name() == "Apron") return p;
        return static_cast<salon::Pickable*>(nullptr);
    };
    int coinsBefore = 0;
    struct Case {
        const char* button;
        std::function<void(T&)> prepare;
        std::function<void(T&)> check;
    };
    const Case cases[] = {
        {"TapToStart", nullptr, [&](T&) { EXPECT_EQ(scale(), 1.0f); }},
        {"PauseButton", nullptr,
         [&](T& t) {
             EXPECT_TRUE(panelShown(t, "PausePanel"));
             EXPECT_EQ(scale(), 0.0f);
         }},
        {"Resume", [](T& t) { t.M().Pause(); },
         [&](T& t) {
             EXPECT_FALSE(panelShown(t, "PausePanel"));
             EXPECT_EQ(scale(), 1.0f);
         }},
        {"Restart", [](T& t) { t.M().Pause(); }, [&](T& t) { EXPECT_TRUE(loaded(t, "GamePlay")); }},
        {"Home", [](T& t) { t.M().Pause(); }, [&](T& t) { EXPECT_TRUE(loaded(t, "MainMenu")); }},
        {"PauseLevels", [](T& t) { t.M().Pause(); }, [&](T& t) { EXPECT_TRUE(loaded(t, "LevelSelection")); }},
        {"VolumeButton", nullptr,
         [&](T& t) {
             EXPECT_EQ(engine::Prefs::GetInt(salon::PrefKeys::Volume), 0);
             EXPECT_EQ(t.Named("VolumeButtonIcon")->GetComponent<engine::Image>()->sprite, t.M().volOff);
             EXPECT_NE(t.Named("VolumeButton")->GetComponent<engine::Image>()->sprite, t.M().volOff)
                 << "the disc behind the icon stays";
             EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
         }},
        {"ObjectiveButton", nullptr,
         [&](T& t) {
             EXPECT_TRUE(panelShown(t, "ObjectivePanel"));
             EXPECT_EQ(scale(), 0.0f);
             t.Step(200);
             EXPECT_EQ(t.Named("ObjectiveText")->GetComponent<engine::Text>()->text,
                       "Give every customer the haircut they ask for before the clock runs out.");
         }},
        {"ObjectiveOk", [](T& t) { t.M().obj(); },
         [&](T& t) {
             EXPECT_FALSE(panelShown(t, "ObjectivePanel"));
             EXPECT_EQ(scale(), 1.0f);
         }},
        {"NoteOk", [](T& t) { t.M().NotePanel->SetActive(true); },
         [&](T& t) { EXPECT_FALSE(panelShown(t, "NotePanel")); }},
        {"ResumeOk",
         [](T& t) {
             t.M().ResumePanel->SetActive(true);
             t.M().GPED = true;
         },
         [&](T& t) {
             EXPECT_FALSE(panelShown(t, "ResumePanel"));
             EXPECT_FALSE(t.M().GPED);
         }},
        {"DoneButton", [](T& t) { t.M().DoneBtn->SetActive(true); },
         [&](T& t) { EXPECT_TRUE(t.StepUntil([&] { return panelShown(t, "LevelEndPanel"); }, 8.0f)); }},
        {"FailRestart", [](T& t) { t.M().LevelFailPenal->SetActive(true); },
         [&](T& t) { EXPECT_TRUE(loaded(t, "GamePlay")); }},
        {"FailHome", [](T& t) { t.M().LevelFailPenal->SetActive(true); },
         [&](T& t) { EXPECT_TRUE(loaded(t, "MainMenu")); }},
        {"NextCustomer", [&](T& t) { resultsWith(t, true); },
         [&](T& t) {
             EXPECT_FALSE(panelShown(t, "LevelEndPanel"));
             EXPECT_EQ(t.CountTraced("toast", {{"text", "Now Move To Next Customer."}}), 1u);
             EXPECT_EQ(t.CountTraced("clock", {{"event", "revived"}}), 1u);
         }},
        {"TryAgain", [&](T& t) { resultsWith(t, false); }, [&](T& t) { EXPECT_FALSE(panelShown(t, "LevelEndPanel")); }},
        {"Revive",
         [&](T& t) {
             t.engine.CreateObject("Ads")->AddComponent<WatchedAds>();
             resultsWith(t, false);
         },
         [&](T& t) {
             EXPECT_FALSE(panelShown(t, "LevelEndPanel"));
             EXPECT_EQ(t.CountTraced("clock", {{"event", "revived"}}), 1u) << "a watched video gives time back";
         }},
        {"MoreTimeWatch",
         [](T& t) {
             t.engine.CreateObject("Ads")->AddComponent<WatchedAds>();
             t.M().PlaceGetMoreTimeOffer();
             t.StepSeconds(0.5f);
         },
         [&](T& t) {
             EXPECT_EQ(t.CountTraced("clock", {{"event", "revived"}}), 1u);
             EXPECT_FALSE(t.M().GetMoreTimeDlgTween->forward()) << "the offer slides away";
         }},
        {"ResumeVideo",
         [](T& t) {
             t.engine.CreateObject("Ads")->AddComponent<WatchedAds>();
             t.M().LevelFailPenal->SetActive(true);
             engine::Time::SetTimeScale(0.0f);
         },
         [&](T& t) {
             EXPECT_FALSE(panelShown(t, "LevelFailPanel"));
             EXPECT_EQ(scale(), 1.0f);
         }},
        {"MoreTimeNo",
         [](T& t) {
             t.M().PlaceGetMoreTimeOffer();
             t.StepSeconds(0.5f);
         },
         [&](T& t) {
             EXPECT_FALSE(t.M().GetMoreTimeDlgTween->forward());
             EXPECT_EQ(t.CountTraced("clock", {{"event", "revived"}}), 0u);
         }},
        {"VidNotOk", [](T& t) { t.M().showVidNotPanel(); },
         [&](T& t) { EXPECT_FALSE(panelShown(t, "VideoNotAvailablePanel")); }},
        // The card opens over the finished level's results.
        {"RateYes",
         [&](T& t) {
             resultsWith(t, true);
             t.M().RateUs();
         },
         [&](T& t) {
             EXPECT_FALSE(panelShown(t, "RateUsPanel"));
             bool opened = false;
             for (const std::string& l : t.logLines()) opened = opened || l.find("open URL") != std::string::npos;
             EXPECT_TRUE(opened) << "the store page is opened";
         }},
        {"RateLater",
         [&](T& t) {
             resultsWith(t, true);
             t.M().RateUs();
         },
         [&](T& t) { EXPECT_FALSE(panelShown(t, "RateUsPanel")); }},
        {"EndHome", [&](T& t) { resultsWith(t, true); }, [&](T& t) { EXPECT_TRUE(loaded(t, "MainMenu")); }},
        {"EndLevels", [&](T& t) { resultsWith(t, true); }, [&](T& t) { EXPECT_TRUE(loaded(t, "LevelSelection")); }},
        {"EndRestart", [&](T& t) { resultsWith(t, true); }, [&](T& t) { EXPECT_TRUE(loaded(t, "GamePlay")); }},
        {"NextLevel",
         [&](T& t) {
             engine::Prefs::SetInt(salon::PrefKeys::CompletedLevels, 1);
             resultsWith(t, true);
             t.M().nextLevelBtn->SetActive(true);
         },
         [&](T& t) {
             EXPECT_EQ(salon::Global::Level, 2);
             EXPECT_TRUE(loaded(t, "LevelSelection"));
         }},
        {"TaskStyleCard", nullptr,
         [&](T& t) {
             engine::GameObject* card = t.Named("TaskStyleCard");
             t.StepSeconds(0.4f);
             EXPECT_GT(card->transform().localScale().x, 1.5f) << "the wanted style opens up";
             t.TapOn(*card);
             t.StepSeconds(0.4f);
             EXPECT_NEAR(card->transform().localScale().x, 1.0f, 0.01f) << "and closes again";
         }},
        {"PickRight", aimAtApron, [&](T& t) { EXPECT_TRUE(apron(t)->RightGoingToPick); }},
        {"PickLeft", aimAtApron, [&](T& t) { EXPECT_TRUE(apron(t)->LeftGoingToPick); }},
        {"ConvertButton",
         [&](T& t) {
             ASSERT_TRUE(t.TakeTool(0));
             const engine::Transform& chair = t.Level()->sittingPositions[0]->transform();
             t.M().FPSPlayer->transform().SetPosition({chair.position().x, 0, chair.position().z - 0.7f});
             ASSERT_TRUE(t.StepUntil([&] { return panelShown(t, "ConvertButton"); }, 2.0f));
         },
         [&](T& t) { EXPECT_EQ(t.Converter().curControllerMode, salon::ControllerModes::BarberMode); }},
        {"SwitchHand", inBarberMode,
         [&](T& t) {
             EXPECT_FALSE(t.Converter().dummyHandController->RightTarget);
             EXPECT_TRUE(t.Converter().dummyHandController->LeftTarget) << "the tool moves to the left hand";
         }},
        {"ExitBarber", inBarberMode,
         [&](T& t) { EXPECT_EQ(t.Converter().curControllerMode, salon::ControllerModes::HandsControlMode); }},
        {"NameSubmit",
         [](T& t) {
             t.M().changeShopName->TakeShopName();
             ASSERT_TRUE(t.StepUntil([&] { return t.Named(ControlNames::NameDialog)->activeInHierarchy(); }, 4.0f));
             t.StepSeconds(0.5f);
             t.TapOn(*t.Named(ControlNames::NameField));
             t.Type("Clippers");
             t.Step();
         },
         [&](T& t) {
             EXPECT_EQ(engine::Prefs::GetString(salon::PrefKeys::ShopName), "Clippers");
             EXPECT_FALSE(t.M().changeShopName->updatingName);
         }},
        {"WatchForCoins",
         [](T& t) {
             t.engine.CreateObject("Ads")->AddComponent<WatchedAds>();
             t.M().Pause();
         },
         [&](T& t) {
             EXPECT_EQ(salon::Global::Coin, 1000);
             EXPECT_EQ(engine::Prefs::GetInt(salon::PrefKeys::Coin), 1000);
             t.Step();
             EXPECT_EQ(t.Named(ControlNames::CoinBalance)->GetComponent<engine::Text>()->text, "1000");
         }},
        {"RenameSalon",
         [](T& t) {
             t.engine.CreateObject("Ads")->AddComponent<WatchedAds>();
             t.M().Pause();
         },
         [&](T& t) {
             EXPECT_EQ(scale(), 1.0f);
             t.StepSeconds(0.9f);
             EXPECT_TRUE(panelShown(t, "PausePanel")) << "the pause panel goes a second after the video";
             ASSERT_TRUE(t.StepUntil([&] { return !panelShown(t, "PausePanel"); }, 0.5f));
             EXPECT_FALSE(t.M().changeShopName->updatingName);
             ASSERT_TRUE(t.StepUntil([&] { return t.M().changeShopName->updatingName; }, 0.7f));
             EXPECT_TRUE(t.StepUntil([&] { return panelShown(t, ControlNames::NameDialog); }, 4.0f));
         }},
        {"CoinVideo",
         [&](T& t) {
             t.engine.CreateObject("Ads")->AddComponent<WatchedAds>();
             resultsWith(t, true);
             coinsBefore = salon::Global::Coin;
         },
         [&](T&) {
             EXPECT_EQ(salon::Global::Coin, coinsBefore + 500) << "a watched video pays 500 coins";
             EXPECT_EQ(engine::Prefs::GetInt(salon::PrefKeys::Coin), coinsBefore + 500) << "and stores them at once";
         }},
        {"SideRight", inBarberMode, [&](T& t) { EXPECT_EQ(t.M().side, 1); }},
        {"SideLeft", inBarberMode, [&](T& t) { EXPECT_EQ(t.M().side, 3); }},
    };

    // The menus are the real ones, in their place in the build order.
    setenv("SALON_NO_OPEN_URL", "1", 1);
    std::vector<std::string> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        covered.push_back(c.button);
        StartPlaying();  // taps TapToStart
        if (c.prepare) c.prepare(*this);
        if (::testing::Test::HasFatalFailure()) return;
        // Only what the press does counts.
        engine::Trace::ClearCaptured();
        if (std::string(c.button) != "TapToStart") {
            engine::GameObject* b = Named(c.button);
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(b->activeInHierarchy()) << "the button is on screen";
            TapOn(*b);
        }
        c.check(*this);
    }
    // Every button of the scene has its case.
    StartPlaying();
    for (const auto& o : engine.objects())
        if (o->GetComponent<engine::Button>())
            EXPECT_NE(std::find(covered.begin(), covered.end(), o->name()), covered.end())
                << o->name() << " has no case";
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

// The controls shown together must sit on the screen, away from each
// other, at a desktop size and at common phone sizes: while walking at a
// chair with a tool in hand (Start Cutting up, the hold hint popped up, a
// customer waiting), and in barber mode with the cut far enough for Done;
// in both a toast has slid in and a line is on the dialogue bar.
class GamePlayLayoutTest : public GamePlaySceneTest, public ::testing::WithParamInterface<std::pair<int, int>> {
public:
    void ModesAreApart(int w, int h, const std::vector<engine::Rect>& banners);
    engine::GameObject* Find(const char* n) {
        for (const auto& obj : engine.objects())
            if (obj->name() == n) return obj.get();
        return nullptr;
    }
};

// Each mode's controls on screen, apart, and clear of `banners` (screen
// places that must stay free).
void GamePlayLayoutTest::ModesAreApart(int w, int h, const std::vector<engine::Rect>& banners) {
    using CN = ControlNames;
    struct Mode {
        const char* name;
        bool barber;
        std::vector<const char*> shown;
    };
    const Mode modes[] = {
        {"walking at a chair",
         false,
         {CN::Joystick, CN::PickRight, CN::PickLeft, CN::PauseButton, CN::VolumeButton, CN::ObjectiveButton,
          CN::TaskStyleCard, CN::TimerClock, CN::ProgressFrame, CN::ConvertButton, CN::PressAndHold, CN::ChairIcon,
          CN::ClockIcon, CN::LevelPill, CN::Toaster, CN::DialogueBar}},
        {"barber mode",
         true,
         {CN::ExitBarber, CN::SideLeft, CN::SideRight, CN::SwitchHand, CN::DoneButton, CN::PauseButton,
          CN::VolumeButton, CN::ObjectiveButton, CN::TaskStyleCard, CN::TimerClock, CN::ProgressFrame, CN::ChairIcon,
          CN::ClockIcon, CN::LevelPill, CN::Toaster, CN::DialogueBar}},
    };
    Manager* m = Manager::manager.get();
    ASSERT_NE(m, nullptr);
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        m->FPSCotrollerPanel->SetActive(!mode.barber);
        Find("BarberPanel")->SetActive(mode.barber);
        for (const char* n : mode.shown) {
            engine::GameObject* o = Find(n);
            ASSERT_NE(o, nullptr) << n;
            o->SetActive(true);
        }
        Find(CN::PressAndHold)->transform().SetLocalScale(engine::Vec3::one());
        Find(CN::Toaster)->GetComponent<engine::TweenPosition>()->Sample(1.0f, true);
        std::vector<engine::Rect> rects;
        for (const char* n : mode.shown) {
            engine::GameObject* o = Find(n);
            EXPECT_TRUE(o->activeInHierarchy()) << n;
            const engine::Rect r = o->GetComponent<engine::RectTransform>()->screenRect();
            EXPECT_GE(r.x, 0) << n;
            EXPECT_GE(r.y, 0) << n;
            EXPECT_LE(r.x + r.width, static_cast<float>(w) + 0.5f) << n;
            EXPECT_LE(r.y + r.height, static_cast<float>(h) + 0.5f) << n;
            // Whatever takes a touch is big enough for a thumb.
            if (o->GetComponent<engine::Button>()) {
                EXPECT_GE(std::min(r.width, r.height), 48.0f) << n;
            }
            for (const engine::Rect& b : banners) EXPECT_FALSE(Overlap(r, b)) << n << " lies under a banner";
            rects.push_back(r);
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << mode.shown[i] << " overlaps " << mode.shown[j];
    }
}

TEST_P(GamePlayLayoutTest, EachModesControlsAreOnScreenAndApart) {
    const auto [w, h] = GetParam();
    Load(w, h);
    ModesAreApart(w, h, {});
}

// While the house banners show, no control lies under them: the top strip
// over the play, and the strip and the rectangle over the pause panel and
// each variant of the results.
TEST_P(GamePlayLayoutTest, BannersNeverCoverAControl) {
    const auto [w, h] = GetParam();
    houseAds = true;
    Load(w, h);
    salon::AdService* ads = salon::AdService::Current();
    ASSERT_NE(ads, nullptr);
    ads->ShowBanner(salon::AdService::BannerPosition::Top, salon::AdService::BannerSize::SmartBanner);
    Step();
    const engine::Rect strip = ads->TopBannerArea();
    ASSERT_GT(strip.height, 0);
    ModesAreApart(w, h, {strip});

    Manager* m = Manager::manager.get();
    const auto buttonsClear = [&](engine::GameObject& panel) {
        Step();
        const engine::Rect corner = ads->RectBannerArea();
        ASSERT_GT(corner.height, 0) << panel.name();
        int seen = 0;
        for (const auto& o : engine.objects()) {
            if (!o->activeInHierarchy() || !o->transform().IsChildOf(panel.transform()) || !o->GetComponent<engine::Button>())
                continue;
            const engine::Rect r = o->GetComponent<engine::RectTransform>()->screenRect();
            EXPECT_FALSE(Overlap(r, strip)) << panel.name() << ": " << o->name() << " under the strip";
            EXPECT_FALSE(Overlap(r, corner)) << panel.name() << ": " << o->name() << " under the rectangle";
            EXPECT_GE(r.x, 0) << o->name();
            EXPECT_GE(r.y, 0) << o->name();
            ++seen;
        }
        EXPECT_GE(seen, 2) << panel.name();
    };
    m->Pause();  // asks for the rectangle
    buttonsClear(*m->PausePenal);
    m->Resume();
    m->LevelEndPanel->SetActive(true);
    for (engine::TweenPosition* strip2 : {m->LEPenalResumeToComplete.get(), m->LEPenalResumeToFail.get()}) {
        for (engine::TweenPosition* other : {m->LEPenalResumeToComplete.get(), m->LEPenalResumeToFail.get()})
            other->gameObject().SetActive(other == strip2);
        strip2->Sample(1.0f, true);
        ads->ShowRectBanner(salon::AdService::BannerPosition::BottomRight,
                            salon::AdService::BannerSize::MediumRectangle);
        buttonsClear(*m->LevelEndPanel);
    }
}

// Every text of the play screen, with the words it is built with and the
// longest lines the game puts on its messages, keeps inside its place, and
// a label one line tall holds its words on one line.
TEST_P(GamePlayLayoutTest, EveryTextFitsItsPlace) {
    const auto [w, h] = GetParam();
    Load(w, h);
    const std::pair<const char*, const char*> spoken[] = {
        {"ToasterText", "Hint: Use Scissor To Remove Rough Hairs and Style Hairs."},
        {"ToasterText", "Next Customer Is Waiting For You"},
        {"DialogueText", "Pick Up Menu & Take Order From Customer."},
        {"BothAim", "Foam Brush"},
        {"RightAim", "Apron Point"},
        {"LeftAim", "Scissors"},
    };
    for (const auto& [name, words] : spoken) Find(name)->GetComponent<engine::Text>()->text = words;
    const int checked = salon::test::ExpectTextsFitTheirBoxes(engine);
    EXPECT_GT(checked, 40);
}

INSTANTIATE_TEST_SUITE_P(Screens, GamePlayLayoutTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2340, 1080},
                                           std::pair{1334, 750}, std::pair{1024, 768}));

}  // namespace

namespace {

// Whether the segment from a to b meets the box from lo to hi.
bool Crosses(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& lo, const engine::Vec3& hi) {
    // Sampled finely: the chair's parts are centimetres thick.
    for (int i = 0; i <= 400; ++i) {
        const engine::Vec3 p = engine::Vec3::Lerp(a, b, static_cast<float>(i) / 400.0f);
        if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z) return true;
    }
    return false;
}

// From every side of the head, dragged as low as the orbit goes, the
// barber camera stays out of the chair's back and sees the head past it.
TEST_F(GamePlaySceneTest, TheBarberCameraSeesTheHeadPastTheChairFromEverySide) {
    StartPlaying();
    ASSERT_TRUE(TakeTool(0));
    ASSERT_TRUE(SitDownToCut());
    salon::ControllerConversionTrigger& chair = *Level()->sittingPositions[0];
    std::vector<engine::MeshRenderer*> parts;
    for (engine::Transform* c = &chair.transform(); c && parts.empty(); c = c->parent())
        for (engine::Transform* part : c->children())
            if (part->gameObject().name() == "Back")
                parts.push_back(part->gameObject().GetComponent<engine::MeshRenderer>());
    ASSERT_EQ(parts.size(), 1u);
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        if (side > 0) TapOn(*Named(ControlNames::SideRight));
        StepSeconds(1.5f);
        // Up the screen, away from the tool: the orbit tilts the camera down.
        Drag({300, 150}, {300, 650}, 30, 1);
        StepSeconds(1.5f);
        const engine::Vec3 eye = engine::Camera::main()->transform().position();
        const engine::Vec3 head = Converter().target->position();
        for (engine::MeshRenderer* part : parts) {
            const engine::Bounds b = part->bounds();
            EXPECT_FALSE(b.Contains(eye)) << part->gameObject().name() << " holds the camera";
            EXPECT_FALSE(Crosses(eye, head, b.min(), b.max())) << part->gameObject().name() << " hides the head";
        }
    }
}

}  // namespace

namespace {

// The nearest point of the hair ahead of the barber camera: its depth in
// the view, which the near plane clips below.
float NearestHairDepth(salon::HairStyle& style) {
    const engine::Camera& cam = *engine::Camera::main();
    const engine::Vec3 eye = cam.transform().position(), f = cam.transform().forward();
    float nearest = 1e9f;
    for (engine::MeshFilter* mf : style.gameObject().GetComponentsInChildren<engine::MeshFilter>()) {
        const auto* r = mf->gameObject().GetComponent<engine::MeshRenderer>();
        if (!r || !r->enabled() || !mf->sharedMesh()) continue;
        const engine::Mat4 m = mf->transform().localToWorldMatrix();
        for (const engine::Vec3& v : mf->sharedMesh()->vertices)
            nearest = std::min(nearest, engine::Vec3::Dot(m.MultiplyPoint3x4(v) - eye, f));
    }
    return nearest;
}

// Zoomed all the way in and circled round a long-haired customer, low,
// level and from above, the barber camera never has hair at or inside its
// near plane: it neither stands in the hair nor clips it, however close
// the zoom would take it.
TEST_F(GamePlaySceneTest, TheBarberCameraKeepsOutOfLongHairAllTheWayRound) {
    StartWithStyle("Mane");
    ASSERT_TRUE(TakeTool(0));
    ASSERT_TRUE(SitDownToCut());
    salon::HairStyle& hair = *First()->curHairStyle;
    const float nearPlane = engine::Camera::main()->nearClipPlane;
    // A zoom that may come closer than the salon's own: the ends of the
    // hair reach past it.
    engine::Camera::main()->gameObject().GetComponent<salon::CameraMovement>()->minDistance = 0.15f;
    // Two fingers apart, clear of the tool and the buttons, bring it closest.
    for (int pinch = 0; pinch < 3; ++pinch) {
        for (int i = 0; i <= 40; ++i) {
            const float gap = 100.0f + 700.0f * static_cast<float>(i) / 40.0f;
            TouchDown(0, {640 - gap * 0.5f, 360});
            TouchDown(1, {640 + gap * 0.5f, 360});
            Step();
        }
        Step(60);
        TouchUp(0);
        TouchUp(1);
        Step(2);
    }
    float nearest = 1e9f;
    for (float tilt : {-500.0f, 250.0f, 250.0f, 300.0f}) {
        Drag({300, 400}, {300, 400 + tilt}, 20, 2);
        for (int turn = 0; turn < 14; ++turn) {
            // Across the screen beside the head: a turn of the orbit.
            TouchDown(2, {200, 300});
            Step();
            for (int k = 1; k <= 8; ++k) {
                TouchMove(2, {200.0f + 25.0f * static_cast<float>(k), 300});
                Step();
                nearest = std::min(nearest, NearestHairDepth(hair));
            }
            TouchUp(2);
            Step(10);
            nearest = std::min(nearest, NearestHairDepth(hair));
        }
    }
    EXPECT_GT(nearest, nearPlane) << "hair reached the camera's near plane";
}

engine::BaseRenderer* RendererOf(engine::Transform& customer, const char* part) {
    engine::Transform* t = customer.Find(part);
    return t ? t->gameObject().GetComponent<engine::BaseRenderer>() : nullptr;
}

// The seated customer is one skin tone from the face to the hands, and the
// cape, once on, lies over the shoulders and covers the body down to the lap.
TEST_F(GamePlaySceneTest, TheCustomerIsOneSkinToneAndTheCapeCoversTheShoulders) {
    StartPlaying();
    ASSERT_TRUE(StepUntil([&] { return First() && First()->curHairStyle; }, 5.0f));
    engine::Transform& customer = First()->transform();
    engine::BaseRenderer* head = RendererOf(customer, "Head");
    engine::BaseRenderer* body = RendererOf(customer, "Body");
    engine::BaseRenderer* shirt = RendererOf(customer, "Torso");
    ASSERT_TRUE(head && body && shirt);
    // The face's skin is most of the head's points; drawn, it is the body's colour.
    const engine::Mesh& face = *head->gameObject().GetComponent<engine::SkinnedMeshRenderer>()->sharedMesh();
    const engine::Color faceSkin = face.colors[0] * head->sharedMaterial()->color;
    const engine::Color bodySkin = body->sharedMaterial()->color;
    EXPECT_NEAR(faceSkin.r, bodySkin.r, 0.01f);
    EXPECT_NEAR(faceSkin.g, bodySkin.g, 0.01f);
    EXPECT_NEAR(faceSkin.b, bodySkin.b, 0.01f);

    engine::GameObject* apron = Named("Apron");
    engine::GameObject* point = Named("ApronPoint");
    ASSERT_TRUE(apron && point);
    apron->transform().SetPosition(point->transform().position());
    StepSeconds(2.0f);
    const engine::Bounds cape = apron->GetComponent<engine::MeshRenderer>()->bounds();
    const engine::Bounds shoulders = shirt->bounds();
    const engine::Vec3 neck = head->transform().position() - engine::Vec3{0, 0.12f, 0};
    EXPECT_LT(cape.max().y, neck.y + 0.05f) << "the collar sits at the neck";
    EXPECT_GT(cape.max().y, neck.y - 0.08f) << "the collar sits at the neck";
    // Both shoulders' outer edges lie under it.
    for (float side : {-1.0f, 1.0f}) {
        const engine::Vec3 edge = customer.TransformPoint({side * 0.26f, 0.47f, -0.07f});
        EXPECT_TRUE(cape.min().x < edge.x && edge.x < cape.max().x && cape.min().z < edge.z && edge.z < cape.max().z)
            << "shoulder " << side;
        EXPECT_GT(cape.max().y, edge.y);
    }
    EXPECT_LT(cape.min().y, shoulders.min().y + 0.1f) << "down to the lap";
}

// The "Wanted" card and the results card show the seated customer's own
// target: the hair colour their style came in and the skin of their face,
// not the level's fixed thumbnail. Where nothing is drawn, it is painted.
TEST_F(GamePlaySceneTest, TheWantedPictureIsTheSeatedCustomersOwnStyle) {
    StartPlaying(2);
    ASSERT_TRUE(StepUntil([&] { return First() && First()->curHairStyle && First()->curHairStyle->colourChosen; }, 8.0f));
    StepSeconds(0.2f);
    salon::Customer* c = First();
    const engine::Color hair = c->curHairStyle->color;
    const engine::Color skin = RendererOf(c->transform(), "Body")->sharedMaterial()->color;
    for (engine::Image* card : {M().GPTaskStyle.get(), M().LETaskStyle.get()}) {
        ASSERT_TRUE(card && card->sprite && card->sprite->texture);
        const engine::Texture& t = *card->sprite->texture;
        const int k = t.width() / 128;  // painted on a 128-unit square
        const engine::Color crown = t.GetPixel(64 * k, 104 * k), forehead = t.GetPixel(64 * k, 72 * k),
                            chin = t.GetPixel(50 * k, 38 * k);
        for (auto [got, want, what] : {std::tuple{crown, hair, "crown"}, std::tuple{forehead, skin, "forehead"},
                                       std::tuple{chin, skin, "chin"}}) {
            EXPECT_NEAR(got.r, want.r, 0.02f) << what;
            EXPECT_NEAR(got.g, want.g, 0.02f) << what;
            EXPECT_NEAR(got.b, want.b, 0.02f) << what;
        }
    }
}

// The salon drawn offscreen, for what only a drawn frame shows.
class DrawnGamePlay : public GamePlaySceneTest {
public:
    DrawnGamePlay() : GamePlaySceneTest(Settings()) { frameTime = 1.0f / 20.0f; }
    static engine::ServiceSettings Settings() {
        engine::ServiceSettings s = engine::TestServiceSettings();
        s.display.noRender = false;
        s.display.width = 1280;
        s.display.height = 720;
        return s;
    }

    // A picture on the screen as the last frame showed it.
    struct Shown {
        int w = 0, h = 0;
        std::vector<engine::Color> px;  // rows from the bottom
        // At a fraction of the picture's width and height.
        engine::Color At(float u, float v) const {
            const int x = std::clamp(static_cast<int>(u * w), 0, w - 1), y = std::clamp(static_cast<int>(v * h), 0, h - 1);
            return px[static_cast<size_t>(y * w + x)];
        }
        // The share of the crown's pixels (the top third, where the hair
        // is) that are a shade of `hair`, lit brighter or darker: the same
        // direction of colour, within about 3.5 degrees. The backdrop is
        // left out.
        float ShareOfShade(engine::Color hair, engine::Color backdrop) const {
            const engine::Vec3 shade = engine::Vec3{hair.r, hair.g, hair.b}.normalized();
            int n = 0, all = 0;
            for (int y = h * 2 / 3; y < h; ++y)
                for (int x = 0; x < w; ++x, ++all) {
                    const engine::Color& c = px[static_cast<size_t>(y * w + x)];
                    const engine::Vec3 v{c.r, c.g, c.b};
                    const float off =
                        std::fabs(c.r - backdrop.r) + std::fabs(c.g - backdrop.g) + std::fabs(c.b - backdrop.b);
                    if (off > 0.08f && v.magnitude() > 0.05f && engine::Vec3::Dot(v.normalized(), shade) > 0.998f) ++n;
                }
            return all ? static_cast<float>(n) / static_cast<float>(all) : 0.0f;
        }
    };
    Shown OnScreen(engine::Image& image) {
        engine::RgbaImage frame;
        EXPECT_TRUE(services.renderer->ReadLastFrame(frame));
        const engine::Rect r = image.gameObject().GetComponent<engine::RectTransform>()->screenRect();
        Shown out;
        const int x0 = static_cast<int>(std::ceil(r.x)), y0 = static_cast<int>(std::ceil(r.y));
        out.w = std::min(static_cast<int>(r.x + r.width), frame.width) - x0;
        out.h = std::min(static_cast<int>(r.y + r.height), frame.height) - y0;
        if (x0 < 0 || y0 < 0 || out.w <= 0 || out.h <= 0) return {};
        for (int y = y0; y < y0 + out.h; ++y)
            for (int x = x0; x < x0 + out.w; ++x) {
                const uint8_t* p = &frame.rgba[(static_cast<size_t>(frame.height - 1 - y) * frame.width + x) * 4];
                out.px.push_back({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1});
            }
        return out;
    }
    engine::Color Backdrop() {
        using namespace salon::content;
        return PortraitBackground(PortraitCutOf(First()->curHairStyle->gameObject().name()));
    }
};

// Where frames are drawn, the "Wanted" card is a picture of the seated
// customer's own head wearing their target cut: drawn, not the painting
// beneath it, in shades of that customer's hair colour rather than the
// next one's. When that customer is served and the next sits, the card
// shows the next one, and the first one's picture is let go.
TEST_F(DrawnGamePlay, TheWantedCardIsAPictureOfTheSeatedCustomer) {
    if (services.renderer->isNull()) GTEST_SKIP() << "no offscreen drawing here: " << services.renderer->fallbackReason();
    StartPlaying(3);
    const auto seated = [&] { return First() && First()->curHairStyle && First()->curHairStyle->colourChosen; };
    ASSERT_TRUE(StepUntil(seated, 8.0f));
    Step(2);
    engine::Image& card = *M().GPTaskStyle;
    salon::Customer* first = First();
    const engine::Color firstHair = first->curHairStyle->color, firstBackdrop = Backdrop();
    ASSERT_TRUE(card.sprite && card.sprite->texture);
    const std::weak_ptr<engine::Texture> firstPicture = card.sprite->texture;
    const Shown shown = OnScreen(card);
    ASSERT_GT(shown.px.size(), 5000u);
    // The painting is made only when something reads it, as here.
    const engine::Texture& painted = *card.sprite->texture;
    EXPECT_FALSE(painted.painted()) << "the picture is drawn in its place";
    float differs = 0;
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            const float u = (i + 0.5f) / 16, v = (j + 0.5f) / 16;
            const engine::Color p = painted.GetPixel(static_cast<int>(u * painted.width()), static_cast<int>(v * painted.height()));
            const engine::Color d = shown.At(u, v);
            differs += std::fabs(p.r - d.r) + std::fabs(p.g - d.g) + std::fabs(p.b - d.b);
        }
    EXPECT_GT(differs / 256, 0.25f) << "the card shows a drawn picture, not the painting (about 0.08 off it on screen)";

    // Served: the next customer sits and is the one on the card.
    Level()->MinimumAccuracy = 0.0f;
    M().DoneBtn->SetActive(true);
    TapOn(*M().DoneBtn);
    ASSERT_TRUE(StepUntil([&] { return Named("NextCustomer") && Named("NextCustomer")->activeInHierarchy(); }, 15.0f));
    StepSeconds(1.0f);
    TapOn(*Named("NextCustomer"));
    ASSERT_TRUE(StepUntil([&] { return seated() && First() != first; }, 20.0f));
    Step(2);
    const engine::Color nextHair = First()->curHairStyle->color, nextBackdrop = Backdrop();
    const Shown next = OnScreen(card);
    SCOPED_TRACE(::testing::Message() << "hair " << firstHair.r << "," << firstHair.g << "," << firstHair.b << " then "
                                      << nextHair.r << "," << nextHair.g << "," << nextHair.b);
    EXPECT_GT(shown.ShareOfShade(firstHair, firstBackdrop), 0.05f) << "the first customer's hair";
    EXPECT_GT(shown.ShareOfShade(firstHair, firstBackdrop), shown.ShareOfShade(nextHair, firstBackdrop) * 2);
    EXPECT_GT(next.ShareOfShade(nextHair, nextBackdrop), 0.05f) << "the next customer's hair";
    // Black hair is the shade of every picture's shadows, so only a first
    // customer whose hair is lighter can be told apart on the next card.
    if (std::max({firstHair.r, firstHair.g, firstHair.b}) > 0.15f)
        EXPECT_GT(next.ShareOfShade(nextHair, nextBackdrop), next.ShareOfShade(firstHair, nextBackdrop) * 2);
    EXPECT_TRUE(firstPicture.expired()) << "the served customer's picture is let go";
}

}  // namespace
