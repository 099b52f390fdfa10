// The gameplay manager: level start, sound, pause and the modal panels, the
// level-complete and level-fail endings, progress, leaving the level, the
// more-time offer and the ad call sites.
#include <filesystem>
#include <unistd.h>
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Device.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIFactory.h"
#include "src/common/AdService.h"
#include "src/frontend/Fade.h"
#include "src/frontend/PrefKeys.h"
#include "src/gameplay/Manager.h"
#include "tests/src/support/GameTest.h"

namespace salon {
namespace {

using engine::GameObject;
using engine::Prefs;

// Length of one 60 Hz frame, used where a test needs a single step so that work due on the next
// frame, such as a requested scene change, has happened before the checks.
constexpr float kFrame = 1.0f / 60.0f;

// Records what the game asks of the advertising service.
class FakeAds : public engine::Component, public AdService {
public:
    std::vector<std::string> calls;
    // The reward callback handed over with the last interstitial offer. It is kept and not run, so
    // the test decides when the reward is paid.
    Reward offered;
    int given = 0;
    // The same object is both the component and the service, so it fills both arguments. OnDestroy
    // takes the registration back, so the service does not outlive the object.
    void Awake() override { AdService::Register(*this, *this); }
    void OnDestroy() override { AdService::Unregister(*this); }
    // The arguments are folded into one word group, and a different position or size becomes
    // "banner ?". A wrong call therefore fails the count of the expected text instead of passing
    // unnoticed.
    void ShowBanner(BannerPosition p, BannerSize s) override {
        calls.push_back(p == BannerPosition::Top && s == BannerSize::SmartBanner ? "banner top smart" : "banner ?");
    }
    void ShowRectBanner(BannerPosition p, BannerSize s) override {
        calls.push_back(p == BannerPosition::BottomRight && s == BannerSize::MediumRectangle ? "rect bottom-right"
                                                                                             : "rect ?");
    }
    void HideRectBanner() override { calls.push_back("hide rect"); }
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo(Reward) override { calls.push_back("video"); }
    // Stores the callback without calling it, so given stays 0 until the test runs offered()
    // itself.
    void ShowRewardedInterStitialHandler(Reward r) override {
        calls.push_back("offer interstitial");
        offered = std::move(r);
    }
    void giveReward() override { ++given; }
    void ShowInterstitial() override {}
    void ShowRewardedInterStitial(Reward) override {}
    // Matches whole strings, so "hide rect" does not count "rect bottom-right".
    long Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }
};

// Fixture that builds a full GamePlay scene around one real Manager. Open sets the level numbers
// and loads the scene, the registered builder fills the pointers below, and the tests then call
// the manager directly and read panels, time scale, preferences and the captured trace. Each load
// replaces the scene, so the pointers are assigned anew every time the builder runs.
class ManagerTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Test cases run as parallel processes: each gets a folder of its own.
        dataDir = std::filesystem::path(::testing::TempDir()) / ("salon_manager_test_" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an interrupted run could carry old
        // preferences into this one. Removing a path that does not exist is not an error.
        std::filesystem::remove_all(dataDir);
        engine::DataFolder::Init(dataDir.string());
        // The two sprites have the same contents but are separate objects, because the sound tests
        // tell on from off by comparing the pointers.
        volOn = engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2), {0, 0, 2, 2});
        volOff = engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2), {0, 0, 2, 2});
        // The other scenes are empty. They exist so that a request to leave the level can succeed
        // and be checked through activeName().
        for (const char* name : {"Splash", "MainMenu", "LevelSelection"})
            e.scenes().Register(name, [](engine::Engine&) {});
        // The builder captures the fixture, so it reads sceneLevelNum at load time. It also runs
        // when the manager reloads the scene itself, which keeps m pointing at the new manager
        // after a restart or a skip.
        e.scenes().Register("GamePlay", [this](engine::Engine&) { BuildGamePlay(); });
    }
    // The folder goes last, so it still exists while the base fixture takes the engine down.
    void TearDown() override {
        GameTest::TearDown();
        std::filesystem::remove_all(dataDir);
    }

    // Panels start hidden, so one that is found active was shown by the manager or by the test
    // itself.
    GameObject* Panel(engine::Transform* parent, const char* name) {
        GameObject* p = engine::CreateUIObject(e, name, parent);
        p->SetActive(false);
        return p;
    }

    // Builds the scene and wires the manager's public fields. The fields are filled after
    // AddComponent, so the wiring counts on the manager not using them until the builder has
    // finished; the frame stepped in Open comes after that.
    void BuildGamePlay() {
        engine::Canvas* hud = engine::CreateCanvas(e, "HUD");
        engine::Transform* h = &hud->transform();
        // The sorting order of 2 is what Resume and OK are expected to bring back after a modal
        // panel has lowered it to 0.
        indicators = engine::CreateCanvas(e, "IndicatorCanvas", 2);
        e.CreateObject("Fader")->AddComponent<Fade>();

        GameObject* obj = e.CreateObject("Manager");
        auto* src = obj->AddComponent<engine::AudioSource>();
        src->playOnAwake = false;
        m = obj->AddComponent<Manager>();
        // Zero leaves the choice to Global::Level. With Global::Level 4 and 7 here, the manager
        // runs level 7.
        m->LevelNum = sceneLevelNum;
        // Level n sits in slot n - 1, and ten objects make 11 the first number without one. All
        // start inactive, so ActiveLevel reports what the manager switched on.
        for (int i = 1; i <= 10; ++i) {
            GameObject* level = e.CreateObject("Level" + std::to_string(i));
            level->SetActive(false);
            m->levels.emplace_back(level);
        }
        // The first entry names std::pair so that the element type can be deduced, and the plain
        // braces after it convert to that type. This works because the listed fields share one
        // type. The names matter too: the pause test looks up "PausePanel" in the trace.
        for (auto [field, name] : {std::pair{&m->PausePenal, "PausePanel"},
                                   {&m->ObjectivePenal, "ObjectivePanel"},
                                   {&m->NotePanel, "NotePanel"},
                                   {&m->ResumePanel, "ResumePanel"},
                                   {&m->RateUsPenal, "RateUsPanel"},
                                   {&m->loading, "Loading"},
                                   {&m->FPSCotrollerPanel, "WalkControls"},
                                   {&m->nextLevelBtn, "NextLevel"},
                                   {&m->MainMenuRoot, "MainMenuRoot"},
                                   {&m->LevelSelectionRoot, "LevelSelectionRoot"},
                                   {&m->LevelFailPenal, "LevelFailPanel"}})
            *field = Panel(h, name);
        m->IndicatorCnv = indicators;

        engine::Image* volImg = engine::CreateImage(e, "SoundButton", h, {64, 64});
        volImg->sprite = volOn;
        // The button sits on the same object as the image, and VolumeSprite reads the icon back
        // through the button's graphic.
        m->Volume = volImg->gameObject().AddComponent<engine::Button>();
        m->volOn = volOn;
        m->volOff = volOff;

        // Slides up 300 units in 0.3 s. The offer test allows 0.5 s for it to slide back, so a
        // longer duration here needs a longer wait there.
        GameObject* offer = Panel(h, "MoreTimeOffer");
        auto* tw = offer->AddComponent<engine::TweenPosition>();
        tw->from = {0, -300, 0};
        tw->to = {0, 0, 0};
        tw->duration = 0.3f;
        m->GetMoreTimeDlgTween = tw;

        // Does not play by itself, yet the pause test expects it to be playing after Open, which
        // shows that the manager starts it. It loops, so it cannot end on its own during a longer
        // run.
        music = e.CreateObject("Music")->AddComponent<engine::AudioSource>();
        music->clip = engine::AudioClip::Tone("music", 220, 5.0f);
        music->loop = true;
        music->playOnAwake = false;
        m->GamePlayMusic = music;

        // A source the manager is given no reference to. Its mute and playing state show that
        // sound switching and pausing reach the whole scene and not just the manager's own music.
        ambient = e.CreateObject("Ambient")->AddComponent<engine::AudioSource>();
        ambient->clip = engine::AudioClip::Tone("ambient", 330, 5.0f);
        ambient->loop = true;

        // The clip names are what SoundsOf looks for in the trace, so they must stay in step with
        // the strings in the tests.
        m->levelCompleteSound = engine::AudioClip::Tone("levelComplete", 660, 0.5f);
        m->levelFailSound = engine::AudioClip::Tone("levelFail", 110, 0.5f);
    }

    // Both level numbers must be set before the load, since the builder and the starting manager
    // read them. The last check makes sure the static instance is the manager just built and not
    // one from an earlier scene. A failed ASSERT here ends this helper, not the calling test.
    void Open(int globalLevel, int levelNum = 0) {
        Global::Level = globalLevel;
        sceneLevelNum = levelNum;
        ASSERT_TRUE(e.scenes().LoadNow("GamePlay"));
        e.Step(kFrame);
        ASSERT_EQ(Manager::manager.get(), m);
    }

    // Call it before Open, so the service is registered when the manager starts. DontDestroyOnLoad
    // then keeps the object alive through the scene load.
    FakeAds* AddAds() {
        FakeAds* ads = nullptr;
        e.Build([&] {
            GameObject* obj = e.CreateObject("Ads");
            ads = obj->AddComponent<FakeAds>();
            e.DontDestroyOnLoad(obj);
        });
        return ads;
    }

    // Gives the 1-based number of the active level, 0 for none and -1 for more than one. With
    // levels 3 and 5 active, found becomes 3 and then -1, and it stays -1 if more follow.
    int ActiveLevel() const {
        int found = 0;
        for (size_t i = 0; i < m->levels.size(); ++i)
            if (m->levels[i]->activeSelf()) found = found ? -1 : static_cast<int>(i) + 1;
        return found;
    }
    // Counts from the last ClearCaptured, so a test that loops over cases has to clear the trace
    // in each round.
    size_t SoundsOf(const std::string& clip) const { return CountTraced("sound", {{"clip", clip}}); }
    engine::SpritePtr VolumeSprite() const { return static_cast<engine::Image*>(m->Volume->graphic())->sprite; }

    std::filesystem::path dataDir;
    engine::SpritePtr volOn, volOff;
    int sceneLevelNum = 0;
    // This and the pointers below are valid while the scene that set them is loaded. A test that
    // asks whether an old manager has gone holds an engine::Ref, which turns false when its object
    // is destroyed.
    Manager* m = nullptr;
    engine::Canvas* indicators = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* ambient = nullptr;
};

TEST_F(ManagerTest, ActivatesTheObjectOfTheCurrentLevelOnly) {
    struct Case {
        int global, sceneLevelNum, wantLevelNum, wantActive;
    } cases[] = {
        {3, 0, 3, 3},   {1, 0, 1, 1}, {10, 0, 10, 10}, {4, 7, 7, 7},  // a level number set in the scene wins
        {11, 0, 11, 0},                                               // out of range: the scene runs without a level
    };
    // Each round loads the scene again, so no level stays active from the case before. For level
    // 11 the number is kept as it is and no object is switched on.
    for (const Case& c : cases) {
        Open(c.global, c.sceneLevelNum);
        EXPECT_EQ(m->LevelNum, c.wantLevelNum) << c.global << "/" << c.sceneLevelNum;
        EXPECT_EQ(ActiveLevel(), c.wantActive) << c.global << "/" << c.sceneLevelNum;
        EXPECT_TRUE(m->FPSCotrollerPanel->activeSelf());
        EXPECT_FALSE(m->GPED);
        EXPECT_FALSE(m->Submited);
    }
    EXPECT_TRUE(Logged("level 11 has no level object"));
}

TEST_F(ManagerTest, SubmitIsClearedWhenTheManagerComesBack) {
    Open(2);
    m->Submit();
    EXPECT_TRUE(m->Submited);
    // Switching the object off and on runs the enabling code again without a reload. It must clear
    // the hand-in flag but leave level 2 active.
    m->gameObject().SetActive(false);
    m->gameObject().SetActive(true);
    EXPECT_FALSE(m->Submited);
    EXPECT_EQ(ActiveLevel(), 2);
}

TEST_F(ManagerTest, FirstInstallationStartsWithSoundOn) {
    Open(1);
    // The default of -1 tells a missing key from a stored one, so reading 1 proves that the first
    // start wrote the setting.
    EXPECT_EQ(Prefs::GetInt(PrefKeys::Volume, -1), 1);
    EXPECT_FALSE(ambient->mute);
    EXPECT_EQ(VolumeSprite(), volOn);
}

TEST_F(ManagerTest, StoredMuteIsAppliedAndTheToggleRestoresItself) {
    Prefs::SetInt(PrefKeys::Volume, 0);
    Open(1);
    EXPECT_TRUE(ambient->mute);
    EXPECT_EQ(VolumeSprite(), volOff);

    // Two toggles go from the stored mute to sound and back. Each one must change the preference,
    // the icon, the sources and Global::soundOn together.
    m->VolumeOffOn();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::Volume), 1);
    EXPECT_EQ(VolumeSprite(), volOn);
    EXPECT_FALSE(ambient->mute);
    EXPECT_TRUE(Global::soundOn);

    m->VolumeOffOn();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::Volume), 0);
    EXPECT_EQ(VolumeSprite(), volOff);
    EXPECT_TRUE(ambient->mute);
    EXPECT_FALSE(Global::soundOn);
}

TEST_F(ManagerTest, PauseStopsPlayAndResumeBringsItBack) {
    Open(1);
    ASSERT_TRUE(ambient->isPlaying());
    ASSERT_TRUE(music->isPlaying());
    m->Pause();
    EXPECT_EQ(e.timeScale(), 0.0f);
    EXPECT_TRUE(m->PausePenal->activeSelf());
    EXPECT_EQ(indicators->sortingOrder, 0);
    EXPECT_FALSE(ambient->isPlaying());
    EXPECT_FALSE(music->isPlaying());
    Run(0.5f);  // the pause panel waits on real time; nothing moves

    m->Resume();
    EXPECT_EQ(e.timeScale(), 1.0f);
    EXPECT_FALSE(m->PausePenal->activeSelf());
    EXPECT_EQ(indicators->sortingOrder, 2);
    EXPECT_TRUE(ambient->isPlaying());
    EXPECT_TRUE(music->isPlaying());

    auto panels = TraceOf("panel");
    // The size is unsigned, so with fewer than two entries the size() - 2 below would wrap round
    // to a huge index. The ASSERT stops the test before that.
    ASSERT_GE(panels.size(), 2u);
    EXPECT_TRUE(Has(panels[panels.size() - 2], {{"name", "PausePanel"}, {"shown", true}}));
    EXPECT_TRUE(Has(panels.back(), {{"name", "PausePanel"}, {"shown", false}}));
}

// Runs the panel calls one after another in a single scene. Time scale and sorting order carry
// over between cases, so the order of the table matters: NoteOk expects scale 1 straight after
// Pause has left it at 0.
TEST_F(ManagerTest, ModalPanelsSetTheTimeScaleAndTheIndicatorOrder) {
    Open(1);
    struct Case {
        const char* name;
        std::function<void()> op;
        // Returns the manager's own field by reference, so one loop can prepare and check a
        // different panel for each case.
        std::function<engine::Ref<GameObject>&()> panel;
        bool shown;
        float scale;
        int order;
    } cases[] = {{"obj", [&] { m->obj(); }, [&]() -> auto& {return m->ObjectivePenal;
}
, true, 0.0f, 0
}  // namespace
, {"OK", [&] { m->OK(); }, [&]() -> auto& {return m->ObjectivePenal;
}  // namespace salon
, false, 1.0f, 2
}
, {"Pause", [&] { m->Pause(); }, [&]() -> auto& {return m->PausePenal;
}
, true, 0.0f, 0
}
, {"NoteOk", [&] { m->NoteOk(); }, [&]() -> auto& {return m->NotePanel;
}
, false, 1.0f, 0
}
, {"checking", [&] { m->checking(); }, [&]() -> auto& {return m->ResumePanel;
}
, false, 1.0f, 0
}
,
}
;
for (const Case& c : cases) {
    // The panel is first put into the opposite state, so the check after the call proves that the
    // call changed it.
    c.panel()->SetActive(!c.shown);
    m->GPED = true;
    c.op();
    EXPECT_EQ(c.panel()->activeSelf(), c.shown) << c.name;
    EXPECT_EQ(e.timeScale(), c.scale) << c.name;
    EXPECT_EQ(indicators->sortingOrder, c.order) << c.name;
}
// Sees the flag as the last case left it, so checking has to remain the last entry of the table.
EXPECT_FALSE(m->GPED) << "checking clears the ended flag";
}

TEST_F(ManagerTest, AdCallSitesAskTheServiceWhenThereIsOne) {
    FakeAds* ads = AddAds();
    Open(1);
    // Comparing the whole list also fixes the order: the rectangle is hidden before the offer is
    // made. The top banner is not there yet and is looked for after another 0.55 s.
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"hide rect", "offer interstitial"}));
    ASSERT_TRUE(ads->offered);
    ads->offered();
    EXPECT_EQ(ads->given, 1) << "the interstitial pays the service's own reward";
    Run(0.55f);
    EXPECT_EQ(ads->Count("banner top smart"), 1);

    m->Pause();
    // The list has not been cleared since the start, so the two offers are the one from the start
    // and the one from the pause.
    EXPECT_EQ(ads->Count("offer interstitial"), 2);
    EXPECT_EQ(ads->Count("rect bottom-right"), 1);

    // Each resume hides the banner at once and leaves its own repeating hide.
    ads->calls.clear();
    m->Resume();
    m->Resume();
    // Two resumes hide twice at once. Their repeating hides add two within 0.55 s, making 4, and
    // two more in the next 5 s, making 6.
    EXPECT_EQ(ads->Count("hide rect"), 2);
    Run(0.55f);
    EXPECT_EQ(ads->Count("hide rect"), 4);
    Run(5.0f);
    EXPECT_EQ(ads->Count("hide rect"), 6);
    e.SetTimeScale(0.0f);
    // Six seconds is longer than the gap between repeats, so a schedule on real time would have
    // added calls here.
    Run(6.0f);
    EXPECT_EQ(ads->Count("hide rect"), 6) << "scheduled on game time";

    e.SetTimeScale(1.0f);
    ads->calls.clear();
    m->MainMenu();
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"hide rect"}));
}

// Covers the stored progress, the next button and the delayed rate-us panel. Level 3 with 7 stored
// keeps 7, and with nothing stored it writes 3. Level 10 has no next button, and the rate-us panel
// is expected for 2, 5, 8 and 10 but not for 3 and 4.
TEST_F(ManagerTest, LevelCompleteRecordsProgressWithoutEverLoweringIt) {
    struct Case {
        int level, stored, wantStored;
        bool next, rateUs;
    } cases[] = {
        {3, 7, 7, true, false}, {3, -1, 3, true, false}, {4, 3, 4, true, false},   {2, 1, 2, true, true},
        {5, 4, 5, true, true},  {8, 8, 8, true, true},   {10, 9, 10, false, true},
    };
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        if (c.stored >= 0) Prefs::SetInt(PrefKeys::CompletedLevels, c.stored);
        Open(c.level);
        // Drops the sounds of the earlier cases, otherwise the count of one would fail from the
        // second round on.
        engine::Trace::ClearCaptured();
        m->LevelComplete(0.0f);
        EXPECT_TRUE(m->GPED);
        e.Step(kFrame);
        EXPECT_EQ(e.timeScale(), 0.0f) << c.level;
        EXPECT_TRUE(m->LevelCompSoundPlay);
        EXPECT_EQ(SoundsOf("levelComplete"), 1u) << c.level;
        EXPECT_FALSE(music->isPlaying());
        EXPECT_EQ(Prefs::GetInt(PrefKeys::CompletedLevels), c.wantStored) << c.level;
        EXPECT_EQ(m->nextLevelBtn->activeSelf(), c.next) << c.level;
        EXPECT_FALSE(m->RateUsPenal->activeSelf()) << "the rate-us panel comes half a second later";
        // The time scale is 0 here, so the panel can appear only if its half second runs on real
        // time.
        Run(0.6f);
        EXPECT_EQ(m->RateUsPenal->activeSelf(), c.rateUs) << c.level;
        // The time scale survives a scene load, so it is put back before the next case opens its
        // level.
        e.SetTimeScale(1.0f);
    }
}

TEST_F(ManagerTest, LevelCompleteDelayRunsOnRealTime) {
    Open(3);
    // Pausing first stops game time, so a delay counted on it would never run out. The sound must
    // come between 0.9 s and 1.1 s of real time.
    m->Pause();
    m->LevelComplete(1.0f);
    Run(0.9f);
    EXPECT_FALSE(m->LevelCompSoundPlay);
    Run(0.2f);
    EXPECT_TRUE(m->LevelCompSoundPlay);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::CompletedLevels), 3);
}

TEST_F(ManagerTest, LevelFailedWaitsOnGameTimeAndFailsOnce) {
    struct Case {
        // Delays of 0 and -2 both fail after 0.5 s, which is the shortest wait, while 2 is used as
        // given.
        float time, failsAfter;
    } cases[] = {{0.0f, 0.5f}, {-2.0f, 0.5f}, {2.0f, 2.0f}};
    for (const Case& c : cases) {
        Open(2);
        engine::Trace::ClearCaptured();
        m->LevelFailed(c.time);
        m->LevelFailed(c.time + 0.5f);  // a second request is absorbed by the first
        EXPECT_TRUE(m->GPED);
        // Looks 0.1 s before the expected moment and again 0.1 s after it, which pins the delay
        // down from both sides.
        Run(c.failsAfter - 0.1f);
        EXPECT_EQ(e.timeScale(), 1.0f) << c.time;
        Run(0.2f);
        EXPECT_EQ(e.timeScale(), 0.0f) << c.time;
        EXPECT_FALSE(ambient->isPlaying());
        e.SetTimeScale(1.0f);
        // Leaves time for a second failure to show itself. For the 2 s case the extra request
        // would be due at 2.5 s, well inside this run, and the sound count must still be 1.
        Run(1.0f);
        EXPECT_EQ(SoundsOf("levelFail"), 1u) << c.time;
    }
}

TEST_F(ManagerTest, NextLevelChoosesTheLevelAndOpensTheSceneBefore) {
    struct Case {
        int levelNum, stored, wantLevel;
    } cases[] = {{3, 3, 4}, {3, 5, 4}, {1, -1, 2}, {4, 2, 4}};
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        if (c.stored >= 0) Prefs::SetInt(PrefKeys::CompletedLevels, c.stored);
        Open(c.levelNum);
        // Stops time first, so the scale of 1 checked below must have been restored by NextLevel.
        m->Pause();
        m->NextLevel();
        EXPECT_EQ(Global::Level, c.wantLevel) << c.levelNum << "/" << c.stored;
        EXPECT_EQ(e.timeScale(), 1.0f);
        e.Step(kFrame);
        EXPECT_EQ(e.scenes().activeName(), "LevelSelection");
    }
}

TEST_F(ManagerTest, SkipOnTheLastLevelGoesToTheMainMenu) {
    Prefs::SetInt(PrefKeys::CompletedLevels, 9);
    Open(10);
    m->Pause();
    m->skipNextLevel();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::CompletedLevels), 10);
    EXPECT_EQ(e.timeScale(), 1.0f);
    e.Step(kFrame);
    EXPECT_EQ(e.scenes().activeName(), "MainMenu");
}

TEST_F(ManagerTest, SkipRecordsTheLevelAndReloadsIntoTheNextOne) {
    Prefs::SetInt(PrefKeys::CompletedLevels, 2);
    Open(4);
    m->skipNextLevel();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::CompletedLevels), 4);
    EXPECT_EQ(Global::Level, 5);
    EXPECT_TRUE(m->loading->activeSelf());
    // Follows the old manager. The builder overwrites m during the reload, so m alone could not
    // show that the first one was destroyed.
    engine::Ref<Manager> old = m;
    Run(0.9f);
    EXPECT_TRUE(old) << "the reload waits a second";
    Run(0.2f);
    EXPECT_FALSE(old);
    EXPECT_EQ(Manager::manager.get(), m);
    EXPECT_EQ(ActiveLevel(), 5);
}

TEST_F(ManagerTest, RestartDeletesTheResultShotOnlyAfterTheLevelEnded) {
    for (bool ended : {false, true}) {
        Open(2);
        ASSERT_TRUE(engine::DataFolder::WriteAllBytes("Level.png", {1, 2, 3}));
        m->GPED = ended;
        m->Pause();
        engine::Ref<Manager> old = m;
        m->Restart();
        EXPECT_EQ(e.timeScale(), 1.0f);
        // Checked before the frame is stepped: the file is deleted within the Restart call, while
        // the scene changes on the next frame.
        EXPECT_EQ(engine::DataFolder::Exists("Level.png"), !ended);
        e.Step(kFrame);
        EXPECT_FALSE(old) << "the scene was reloaded";
        EXPECT_EQ(e.scenes().activeName(), "GamePlay");
    }
    // Without a file there is nothing to delete and nothing to report.
    m->GPED = true;
    m->Restart();
    e.Step(kFrame);
    EXPECT_EQ(e.scenes().activeName(), "GamePlay");
}

TEST_F(ManagerTest, MenusKeepTheTimeScaleTheyFind) {
    Open(2);
    m->Pause();
    m->MainMenu();
    e.Step(kFrame);
    EXPECT_EQ(e.scenes().activeName(), "MainMenu");
    EXPECT_EQ(e.timeScale(), 0.0f);

    Open(2);
    m->Days();
    e.Step(kFrame);
    EXPECT_EQ(e.scenes().activeName(), "LevelSelection");
}

TEST_F(ManagerTest, InSceneScreensSwitchBehindTheFader) {
    Open(3);
    Fade::OnFadedIn += engine::bind(m, &Manager::GoToMainMenu);
    Fade::Do->FadeIn(50);
    // The fader calls GoToMainMenu when it has faded in. The handler must remove itself, or a
    // later fade would open the menu again.
    Run(0.1f);
    EXPECT_TRUE(m->MainMenuRoot->activeSelf());
    EXPECT_FALSE(m->LevelSelectionRoot->activeSelf());
    EXPECT_EQ(Fade::OnFadedIn.count(), 0u) << "the handler takes itself off the event";

    m->GoToLevelSelection();
    EXPECT_FALSE(m->MainMenuRoot->activeSelf());
    EXPECT_TRUE(m->LevelSelectionRoot->activeSelf());

    // With a second level switched on by hand, ActiveLevel gives -1 until GoToGamePlay turns it
    // off and leaves level 3 alone.
    m->levels[0]->SetActive(true);
    Global::Level = 6;  // the manager keeps the level number it took at start
    m->GoToGamePlay();
    EXPECT_EQ(ActiveLevel(), 3);
    EXPECT_FALSE(m->MainMenuRoot->activeSelf());
    EXPECT_FALSE(m->LevelSelectionRoot->activeSelf());
}

TEST_F(ManagerTest, SpawnLevelManagerActivatesTheLevelLater) {
    Open(4);
    // Level 4 is in slot 3. It is switched off so that its return can be seen.
    m->levels[3]->SetActive(false);
    m->SpawnLevelManager(1.0f);
    Run(0.9f);
    EXPECT_EQ(ActiveLevel(), 0);
    Run(0.2f);
    EXPECT_EQ(ActiveLevel(), 4);
}

TEST_F(ManagerTest, MoreTimeOfferSlidesInAndClosesItselfAfterEightSeconds) {
    Open(1);
    engine::TweenPosition* tw = m->GetMoreTimeDlgTween.get();
    // The second round proves that the eight-second close is set up again for each offer and that
    // the slide restarts from 0.
    for (int round = 0; round < 2; ++round) {
        m->PlaceGetMoreTimeOffer();
        EXPECT_TRUE(tw->gameObject().activeSelf());
        EXPECT_TRUE(tw->isPlaying());
        EXPECT_TRUE(tw->forward());
        EXPECT_EQ(tw->tweenFactor(), 0.0f) << "slides in from its start every time";
        Run(7.9f);
        EXPECT_TRUE(tw->forward()) << round;
        EXPECT_EQ(tw->tweenFactor(), 1.0f);
        Run(0.2f);
        EXPECT_FALSE(tw->forward()) << round;
        // Longer than the 0.3 s slide, so the panel is fully back at its start before the next
        // round.
        Run(0.5f);
        EXPECT_EQ(tw->tweenFactor(), 0.0f);
    }
}

TEST_F(ManagerTest, QuittingWritesTheDeviceLine) {
    Open(7);
    e.Shutdown();
    // The device values are read from the engine, so the test holds on any machine. The search
    // compares whole log lines, so the spacing has to match exactly.
    const std::string want = "Device Model - " + engine::Device::model() + "   Device Type - " +
                             engine::Device::type() + "   Device OS - " + engine::Device::operatingSystem() +
                             "  is Quiting from GamePlay Level No.  7";
    EXPECT_NE(std::find(logs.begin(), logs.end(), want), logs.end());
}

}  // namespace
}  // namespace salon
