// The real scenes around the salon, stepped in process and played through
// input as a player gives it: the splash, the main menu, the level
// selection, and the road between them and the salon.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/PadMenu.h"
#include "content/menus/PagesFile.h"
#include "content/screen/ControlNames.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Trace.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/FullScreenVideo.h"
#include "engine/platform/QualitySettings.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "src/common/AdService.h"
#include "src/frontend/Global.h"
#include "src/frontend/Main_Menu.h"
#include "src/frontend/PrefKeys.h"
#include "src/frontend/splashscreen.h"
#include "src/gameplay/Manager.h"
#include "src/frontend/AdsManagerWrapper.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TraceReader.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using salon::Global;
using salon::content::ControlNames;
using salon::testing::Json;
namespace PrefKeys = salon::PrefKeys;

// An ad service that records what the menus ask of it; its rewarded videos
// are watched to the end when there is one to watch. It outlives scene loads.
class MenuAds : public engine::Component, public salon::AdService {
public:
    bool videoReady = true;
    std::vector<std::string> calls;
    void Awake() override { salon::AdService::Register(*this, *this); }
    void OnDestroy() override { salon::AdService::Unregister(*this); }
    void ShowBanner(BannerPosition, BannerSize) override { calls.push_back("banner"); }
    void ShowRectBanner(BannerPosition p, BannerSize s) override {
        calls.push_back(p == BannerPosition::BottomRight && s == BannerSize::MediumRectangle ? "rect" : "rect ?");
    }
    void HideRectBanner() override { calls.push_back("hide rect"); }
    bool IsRewardedVideoAvailable() override { return videoReady; }
    void ShowRewardedVideo(Reward reward) override {
        calls.push_back("video");
        reward();
    }
    void ShowRewardedInterStitialHandler(Reward) override { calls.push_back("offer"); }
    void giveReward() override {}
    void ShowInterstitial() override {}
    void ShowRewardedInterStitial(Reward) override {}
    long Count(const std::string& c) const { return std::count(calls.begin(), calls.end(), c); }
};

class MenuSceneTest : public salon::testing::GameFixture {
public:
    // Open to the tables of cases that drive the screens through a reference.
    using GameFixture::engine;
    using GameFixture::logLines;
    using GameFixture::Step;
    using GameFixture::StepSeconds;
    using GameFixture::StepUntil;
    using GameFixture::Tap;
    using GameFixture::TracedWith;

    MenuSceneTest() {
        setenv("SALON_NO_OPEN_URL", "1", 1);
        // A returning player who has read the menu's note, unless a test
        // says otherwise.
        Prefs::SetString(PrefKeys::Note, "Shown");
        engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kHigh);
        engine::Screen::SetResolution(1280, 720, false);
    }

    // The house ad service, for the tests that meet it; the others bring
    // their own recording service or none.
    bool houseAds = false;

    void Open(const std::string& scene, int width = 1280, int height = 720) {
        engine::Screen::SetSize(width, height);
        Global::ResetForTests();
        salon::LaunchSettings launch;
        launch.ads = houseAds;
        salon::RegisterScenes(engine, launch);
        ASSERT_TRUE(engine.scenes().LoadNow(scene));
        Step();
    }

    MenuAds* InstallAds(bool videoReady = true) {
        MenuAds* ads = nullptr;
        engine.Build([&] {
            GameObject* o = engine.CreateObject("Ads");
            engine.DontDestroyOnLoad(o);
            ads = o->AddComponent<MenuAds>();
        });
        ads->videoReady = videoReady;
        return ads;
    }

    GameObject* Named(const std::string& name) {
        for (const auto& o : engine.objects())
            if (o->name() == name) return o.get();
        return nullptr;
    }

    bool Shown(const std::string& name) {
        GameObject* o = Named(name);
        return o && o->activeInHierarchy();
    }

    // A tap where the control sits on the screen; false when it is not there.
    bool TapOn(const std::string& name) {
        GameObject* o = Named(name);
        if (!o || !o->activeInHierarchy()) return false;
        const engine::Rect r = o->GetComponent<engine::RectTransform>()->screenRect();
        Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        Step();
        return true;
    }

    // Picks an entry of a drop-down as a player does: open it, tap the row.
    void Choose(const std::string& dropdown, int entry) {
        ASSERT_TRUE(TapOn(dropdown));
        ASSERT_TRUE(TapOn("Item " + std::to_string(entry))) << dropdown << " shows its list";
    }

    // The entry a drop-down shows; -1 when there is none on the screen.
    int Entry(const std::string& name) {
        GameObject* o = Named(name);
        auto* d = o ? o->GetComponent<engine::Dropdown>() : nullptr;
        return d ? d->value() : -1;
    }

    // Lets a screen's parts slide in before it is used.
    void Settle() { StepSeconds(1.0f); }

    bool Loaded(const std::string& scene) const { return TracedWith("scene", {{"name", scene}}); }

    // Where in the captured trace the first line with the fields is.
    size_t IndexOfTraced(const Json& fields) const {
        const auto& lines = engine::Trace::captured();
        for (size_t i = 0; i < lines.size(); ++i)
            if (salon::testing::HasFields(salon::testing::ParseTraceLine(lines[i]), fields)) return i;
        return lines.size();
    }

    // Log lines from `logFrom` on.
    size_t logFrom = 0;
    bool Logged(const std::string& fragment) const {
        for (size_t i = logFrom; i < logLines().size(); ++i)
            if (logLines()[i].find(fragment) != std::string::npos) return true;
        return false;
    }

    // Looks at the screen when it is drawn, after the frame's sequences.
    struct DrawnWatch : engine::Subsystem {
        std::function<void()> look;
        void Render() override {
            if (look) look();
        }
    };

    // The fill of a loading bar in every frame drawn until `scene` is up.
    std::vector<float> BarUntil(const std::string& bar, const std::string& scene) {
        std::vector<float> fills;
        auto* watch = engine.Get<DrawnWatch>();
        if (!watch) watch = engine.Add<DrawnWatch>();
        watch->look = [&] {
            if (GameObject* b = Named(bar); b && b->activeInHierarchy())
                fills.push_back(b->GetComponent<engine::Image>()->fillAmount());
        };
        for (int i = 0; i < 600 && !Loaded(scene); ++i) Step();
        watch->look = nullptr;
        return fills;
    }

    // Fills that rose over several frames from empty towards full.
    static void ExpectFilledOverFrames(const std::vector<float>& fills) {
        std::vector<float> distinct;
        for (float f : fills)
            if (distinct.empty() || f != distinct.back()) distinct.push_back(f);
        EXPECT_TRUE(std::is_sorted(distinct.begin(), distinct.end()));
        ASSERT_GE(distinct.size(), 3u) << "the bar fills over several frames, not in one jump";
        EXPECT_EQ(distinct.front(), 0.0f);
        EXPECT_GT(distinct[distinct.size() / 2], 0.0f);
        EXPECT_LT(distinct[distinct.size() / 2], 1.0f);
    }
};

// ---------------------------------------------------------------- the splash

// A first start goes through the splash straight into level 1 behind the
// loading bar, the menu never shown; "Shown" is stored before the load
// begins. Without the video the splash says so once and goes on.
TEST_F(MenuSceneTest, AFirstStartGoesStraightIntoLevelOneBehindAFillingBar) {
    Open(salon::kSplashScene);
    ASSERT_TRUE(StepUntil([&] { return Shown(ControlNames::SplashLoading); }, 3.0f));
    EXPECT_TRUE(Prefs::HasKey(PrefKeys::Shown));
    EXPECT_EQ(Prefs::GetString(PrefKeys::Shown), "Set");
    EXPECT_EQ(Global::Level, 1);
    ExpectFilledOverFrames(BarUntil(ControlNames::SplashLoadingBar, "GamePlay"));
    ASSERT_TRUE(Loaded("GamePlay"));
    EXPECT_FALSE(Loaded("MainMenu"));
    EXPECT_LT(IndexOfTraced({{"key", "Shown"}}), IndexOfTraced({{"kind", "scene"}, {"name", "GamePlay"}}));
    ASSERT_NE(salon::Manager::manager.get(), nullptr);
    EXPECT_EQ(salon::Manager::manager->LevelNum, 1);
    const long missing = std::count_if(logLines().begin(), logLines().end(), [](const std::string& l) {
        return l.find("VLTSPLASH.mp4") != std::string::npos;
    });
    EXPECT_EQ(missing, 1) << "a missing video is one line";
}

// A returning player goes from the splash to the main menu directly; its
// note shows on the first visit only.
TEST_F(MenuSceneTest, AReturningPlayerMeetsTheMenuAndItsNoteOnce) {
    Prefs::DeleteKey(PrefKeys::Note);
    Prefs::SetString(PrefKeys::Shown, "Set");
    Open(salon::kSplashScene);
    ASSERT_TRUE(StepUntil([&] { return Loaded("MainMenu"); }, 4.0f));
    EXPECT_FALSE(TracedWith("panel", {{"name", "SplashLoading"}, {"shown", true}}));
    Step();
    EXPECT_TRUE(Shown(ControlNames::NotePanel));
    EXPECT_EQ(Prefs::GetString(PrefKeys::Note), "Shown");
    Settle();
    ASSERT_TRUE(TapOn(ControlNames::NoteOk));
    EXPECT_FALSE(Shown(ControlNames::NotePanel));

    // Back from the level selection: no note any more.
    ASSERT_TRUE(TapOn(ControlNames::PlayButton));
    ASSERT_TRUE(StepUntil([&] { return Loaded("LevelSelection"); }, 1.0f));
    Settle();
    engine::Trace::ClearCaptured();
    ASSERT_TRUE(TapOn(ControlNames::BackButton));
    ASSERT_TRUE(StepUntil([&] { return Loaded("MainMenu"); }, 2.0f));
    Step();
    EXPECT_FALSE(Shown(ControlNames::NotePanel));
}

// A game controller goes through the menus: A takes the framed button (Play
// first), the d-pad moves the frame, B goes back.
TEST_F(MenuSceneTest, AControllerFramesAButtonAndTakesIt) {
    auto press = [&](int key) {
        HoldKey(key);
        Step(2);
        HoldKey(key, false);
        Step(3);
    };
    Open("MainMenu");
    Settle();
    EXPECT_FALSE(Named("PadFrame")->activeInHierarchy()) << "no frame before the controller is used";
    press(engine::kKeyPadA);
    ASSERT_TRUE(StepUntil([&] { return Loaded("LevelSelection"); }, 1.0f)) << "A takes Play";
    Settle();

    auto* menu = engine.FindObjectOfType<salon::content::PadMenu>();
    ASSERT_NE(menu, nullptr);
    press(engine::kKeyPadY);  // a button of no use here still shows the frame
    ASSERT_NE(menu->framed(), nullptr);
    EXPECT_TRUE(Named("PadFrame")->activeInHierarchy());
    EXPECT_EQ(menu->framed()->gameObject().name(), ControlNames::LevelButton(1)) << "the newest open level first";
    // The locked levels are passed by: down is the video that opens one.
    press(engine::kKeyPadDown);
    EXPECT_EQ(menu->framed()->gameObject().name(), "WatchToUnlock");
    press(engine::kKeyPadUp);
    EXPECT_EQ(menu->framed()->gameObject().name(), ControlNames::LevelButton(1));

    engine::Trace::ClearCaptured();
    press(engine::kKeyPadB);
    EXPECT_TRUE(StepUntil([&] { return Loaded("MainMenu"); }, 2.0f)) << "B goes back";
}

// The intro holds the splash until it has played to its end, or until a
// touch cancels it; a second later the splash goes on.
TEST_F(MenuSceneTest, TheIntroHoldsTheSplashUntilItEndsOrIsTouched) {
    struct Case {
        float tapAt;     // seconds in; negative: never
        double endedBy;  // the video's time when it ended
        const char* how;
    };
    const Case cases[] = {{-1, 3.0, "ended"}, {1.0f, 1.0, "cancelled"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        services.video->SetMediaFolder(engine::ContentFolder::path());
        Prefs::SetString(PrefKeys::Shown, "Set");
        engine::Trace::ClearCaptured();
        Open(salon::kSplashScene);
        EXPECT_FALSE(services.video->isPlaying()) << "the first frame is black, drawn before the video opens";
        Step();
        ASSERT_TRUE(services.video->isPlaying());
        if (c.tapAt >= 0) {
            StepSeconds(c.tapAt);
            EXPECT_TRUE(services.video->isPlaying());
            Tap({640, 360});
        }
        ASSERT_TRUE(StepUntil([&] { return !services.video->isPlaying(); }, 4.0f));
        EXPECT_TRUE(TracedWith("video", {{"op", c.how}}));
        EXPECT_NEAR(services.video->time(), c.endedBy, 0.1);
        EXPECT_GE(services.video->picturesShown(), 1);
        StepSeconds(0.9f);
        EXPECT_FALSE(Loaded("MainMenu")) << "the splash waits a second after the video";
        ASSERT_TRUE(StepUntil([&] { return Loaded("MainMenu"); }, 0.3f));
    }
}

// An intro that cannot be played to its end, cut short or not a video at
// all, is one line in the log; the splash carries on as if it had ended.
TEST_F(MenuSceneTest, ABrokenIntroIsOneLineAndTheSplashGoesOn) {
    const std::string intro = engine::ContentFolder::path() + "/" + salon::splashscreen::kVideo;
    std::ifstream in(intro, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(bytes.size(), 1000u);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("salon-broken-intro-" + std::to_string(::getpid()));
    struct Case {
        const char* what;
        std::vector<char> file;
    };
    const Case cases[] = {
        {"cut short", {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 3)}},
        {"not a video", std::vector<char>(4096, 'x')},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / salon::splashscreen::kVideo, std::ios::binary)
            .write(c.file.data(), static_cast<std::streamsize>(c.file.size()));
        services.video->SetMediaFolder(dir.string());
        Prefs::SetString(PrefKeys::Shown, "Set");
        logFrom = logLines().size();
        engine::Trace::ClearCaptured();
        Open(salon::kSplashScene);
        ASSERT_TRUE(StepUntil([&] { return Loaded("MainMenu"); }, 4.5f));
        const long lines = std::count_if(logLines().begin() + static_cast<long>(logFrom), logLines().end(),
                                         [](const std::string& l) { return l.find("VLTSPLASH.mp4") != std::string::npos; });
        EXPECT_EQ(lines, 1);
        EXPECT_FALSE(services.video->isPlaying());
    }
    std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- the main menu

// Each control of the main menu, pressed where a player meets it, does what
// it is there for. A button without a case fails the test.
TEST_F(MenuSceneTest, EveryMenuButtonDoesWhatItIsThereFor) {
    using T = MenuSceneTest;
    salon::OutsidePages pages;
    std::string error;
    ASSERT_TRUE(salon::content::LoadPages(salon::content::DefaultPagesFile(), pages, error)) << error;
    const auto opened = [](T& t, const std::string& url) { return t.Logged("open URL " + url); };
    const auto openSettings = [](T& t) {
        ASSERT_TRUE(t.TapOn(ControlNames::SettingsButton));
        t.StepSeconds(0.5f);  // the card slides up
    };
    const auto slideOut = [](T& t) {
        ASSERT_TRUE(t.TapOn(ControlNames::MoreButton));
        t.StepSeconds(0.6f);
    };
    const auto faces = [](T& t, const engine::SpritePtr& s) {
        for (const char* b : {ControlNames::MenuVolume, ControlNames::SettingsVolume})
            if (t.Named(std::string(b) + "Icon")->GetComponent<engine::Image>()->sprite != s) return false;
        return true;
    };
    struct Case {
        const char* button;
        std::function<void(T&)> prepare;
        std::function<void(T&)> check;
    };
    const std::vector<Case> cases = {
        {ControlNames::PlayButton, nullptr,
         [](T& t) { EXPECT_TRUE(t.StepUntil([&] { return t.Loaded("LevelSelection"); }, 0.2f)); }},
        {ControlNames::KitchenButton, nullptr,
         [](T& t) { EXPECT_TRUE(t.StepUntil([&] { return t.Loaded("Kitchen"); }, 0.2f)); }},
        {ControlNames::MenuVolume, nullptr,
         [&](T& t) {
             EXPECT_EQ(Prefs::GetInt(PrefKeys::Volume), 0);
             salon::Main_Menu* m = t.engine.FindObjectOfType<salon::Main_Menu>();
             EXPECT_TRUE(faces(t, m->volOff)) << "both sound buttons show one state";
             EXPECT_TRUE(t.Named("MainMenu")->GetComponent<engine::AudioSource>()->mute);
         }},
        {ControlNames::SettingsVolume,
         [&](T& t) {
             ASSERT_TRUE(t.TapOn(ControlNames::MenuVolume));
             openSettings(t);
         },
         [&](T& t) {
             EXPECT_EQ(Prefs::GetInt(PrefKeys::Volume), 1) << "twice gives sound back";
             salon::Main_Menu* m = t.engine.FindObjectOfType<salon::Main_Menu>();
             EXPECT_TRUE(faces(t, m->volOn));
             EXPECT_FALSE(t.Named("MainMenu")->GetComponent<engine::AudioSource>()->mute);
         }},
        {ControlNames::SettingsButton, nullptr,
         [](T& t) {
             EXPECT_TRUE(t.Shown(ControlNames::SettingsPanel));
             auto* slide =
                 t.Named(std::string(ControlNames::SettingsPanel) + "Card")->GetComponent<engine::TweenPosition>();
             EXPECT_TRUE(slide->isPlaying() && slide->forward()) << "the card slides in";
         }},
        {ControlNames::SettingsClose, openSettings, [](T& t) { EXPECT_FALSE(t.Shown(ControlNames::SettingsPanel)); }},
        {ControlNames::QualityDropDown, openSettings,
         [](T& t) {
             ASSERT_TRUE(t.TapOn("Item 2"));
             EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::kLow);
             EXPECT_EQ(Prefs::GetInt(PrefKeys::Quality), 2);
             EXPECT_EQ(Global::QIndex, 2);
             t.Choose(ControlNames::QualityDropDown, 1);
             EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::kMedium);
         }},
        {ControlNames::ResolutionDropDown, openSettings,
         [](T& t) {
             ASSERT_TRUE(t.TapOn("Item 2"));
             EXPECT_EQ(engine::Screen::width(), 1024);
             EXPECT_EQ(engine::Screen::height(), 600);
             EXPECT_EQ(Global::RIndex, 2);
             t.Choose(ControlNames::ResolutionDropDown, 0);
             EXPECT_EQ(engine::Screen::width(), engine::Screen::nativeWidth()) << "the screen's own size";
         }},
        {ControlNames::ExitButton, nullptr,
         [](T& t) {
             EXPECT_TRUE(t.Shown(ControlNames::ExitPanel));
             EXPECT_FALSE(t.engine.quitRequested());
         }},
        {ControlNames::ExitNo, [](T& t) { ASSERT_TRUE(t.TapOn(ControlNames::ExitButton)); },
         [](T& t) {
             EXPECT_FALSE(t.Shown(ControlNames::ExitPanel));
             EXPECT_FALSE(t.engine.quitRequested());
         }},
        {ControlNames::MoreButton, nullptr,
         [](T& t) {
             t.StepSeconds(0.6f);
             const engine::Rect r =
                 t.Named(ControlNames::RateButton)->GetComponent<engine::RectTransform>()->screenRect();
             EXPECT_LE(r.x + r.width, static_cast<float>(engine::Screen::width())) << "the column is out";
             ASSERT_TRUE(t.TapOn(ControlNames::MoreButton));
             t.StepSeconds(0.6f);
             const engine::Rect in =
                 t.Named(ControlNames::RateButton)->GetComponent<engine::RectTransform>()->screenRect();
             EXPECT_GE(in.x, static_cast<float>(engine::Screen::width())) << "and back in";
         }},
        {ControlNames::RateButton, slideOut, [](T& t) { EXPECT_TRUE(t.Shown(ControlNames::RatePanel)); }},
        {ControlNames::RateNow,
         [&](T& t) {
             slideOut(t);
             ASSERT_TRUE(t.TapOn(ControlNames::RateButton));
         },
         [&](T& t) {
             EXPECT_TRUE(opened(t, pages.store));
             EXPECT_FALSE(t.Shown(ControlNames::RatePanel));
         }},
        {ControlNames::RateLater,
         [&](T& t) {
             slideOut(t);
             ASSERT_TRUE(t.TapOn(ControlNames::RateButton));
         },
         [&](T& t) {
             EXPECT_FALSE(t.Logged("open URL"));
             EXPECT_FALSE(t.Shown(ControlNames::RatePanel));
         }},
        {ControlNames::MoreAppsButton, slideOut, [&](T& t) { EXPECT_TRUE(opened(t, pages.developer)); }},
        {ControlNames::VideoChannelButton, slideOut, [&](T& t) { EXPECT_TRUE(opened(t, pages.videoChannel)); }},
        {ControlNames::SocialButton, slideOut, [&](T& t) { EXPECT_TRUE(opened(t, pages.socialPage)); }},
        {ControlNames::SecondSocialButton, slideOut, [&](T& t) { EXPECT_TRUE(opened(t, pages.secondSocialPage)); }},
        {ControlNames::NoteOk,
         [](T& t) {
             Prefs::DeleteKey(PrefKeys::Note);
             t.Open("MainMenu");
             t.Settle();
         },
         [](T& t) { EXPECT_FALSE(t.Shown(ControlNames::NotePanel)); }},
        // The free level comes with a video watched to its end.
        {ControlNames::RewardButton,
         [](T& t) {
             Prefs::SetInt(PrefKeys::CompletedLevels, 2);
             t.InstallAds();
             t.Open("MainMenu");
             t.Settle();
         },
         [](T& t) {
             EXPECT_TRUE(t.Shown(ControlNames::MenuLoading));
             EXPECT_EQ(Prefs::GetInt(PrefKeys::CompletedLevels), 3);
             t.StepSeconds(0.9f);
             EXPECT_FALSE(t.Loaded("LevelSelection"));
             EXPECT_TRUE(t.StepUntil([&] { return t.Loaded("LevelSelection"); }, 0.3f));
         }},
        // Last: the engine stays asked to quit.
        {ControlNames::ExitYes, [](T& t) { ASSERT_TRUE(t.TapOn(ControlNames::ExitButton)); },
         [](T& t) { EXPECT_TRUE(t.engine.quitRequested()); }},
    };

    std::vector<std::string> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        covered.push_back(c.button);
        Prefs::DeleteAll();
        Prefs::SetString(PrefKeys::Note, "Shown");
        Open("MainMenu");
        Settle();
        if (c.prepare) c.prepare(*this);
        if (::testing::Test::HasFatalFailure()) return;
        engine::Trace::ClearCaptured();
        logFrom = logLines().size();
        ASSERT_TRUE(TapOn(c.button)) << "the control is on screen";
        c.check(*this);
        if (GameObject* ads = engine.Find("Ads")) engine.Destroy(ads);
        Step();
    }
    Open("MainMenu");
    for (const auto& o : engine.objects())
        if (o->GetComponent<engine::Selectable>() && o->name().rfind("Item ", 0) != 0)
            EXPECT_NE(std::find(covered.begin(), covered.end(), o->name()), covered.end())
                << o->name() << " has no case";
}

// Leaving through the confirmation ends the game at once and keeps what was
// stored just before: the input of a player who picks the third quality
// entry and leaves is recorded here and played to the game itself, whose
// next start finds the choice stored.
TEST_F(MenuSceneTest, LeavingAfterTheConfirmationKeepsWhatWasJustChosen) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("salon-leaving-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string recording = (dir / "input.txt").string();

    struct Recorder : engine::Subsystem {
        engine::InputRecorder file;
        float dt = 0;
        void Render() override {
            if (file.isOpen()) file.Write(engine::Input::applied(), dt);
        }
    };
    auto* rec = engine.Add<Recorder>();
    rec->dt = frameTime;
    ASSERT_TRUE(rec->file.Open(recording));
    Open("MainMenu");
    Settle();
    ASSERT_TRUE(TapOn(ControlNames::SettingsButton));
    StepSeconds(0.5f);
    Choose(ControlNames::QualityDropDown, 2);
    ASSERT_TRUE(TapOn(ControlNames::SettingsClose));
    ASSERT_TRUE(TapOn(ControlNames::ExitButton));
    ASSERT_TRUE(TapOn(ControlNames::ExitYes));
    ASSERT_TRUE(engine.quitRequested());
    const long long leftAt = rec->file.framesWritten();
    StepSeconds(2.0f);  // frames the game must never reach
    rec->file.Close();
    ASSERT_FALSE(rec->file.failed()) << rec->file.error();

    const auto run = [&](const std::string& args) {
        const std::string cmd = std::string("SALON_NO_OPEN_URL=1 ") + SALON_BINARY + " --headless --no-render --data-dir " +
                                (dir / "data").string() + " --scene MainMenu --trace " + (dir / "trace.jsonl").string() +
                                " " + args + " > " + (dir / "out.txt").string() + " 2>&1";
        return std::system(cmd.c_str());
    };
    // A returning player: the note was read on an earlier visit.
    ASSERT_EQ(run("--fixed-dt 0.0166667 --quit-after 0.1"), 0);
    ASSERT_EQ(run("--replay " + recording + " --quit-after 60"), 0);
    const auto left = salon::testing::TraceLines::ReadFile((dir / "trace.jsonl").string());
    ASSERT_GT(left.size(), 0u);
    EXPECT_EQ(left.All({{"kind", "panel"}, {"name", ControlNames::ExitPanel}, {"shown", true}}).size(), 1u);
    // Frames count from 0: the last one written is the confirmation's.
    EXPECT_EQ(salon::testing::Field(left.lines().back(), "frame").get<long long>(), leftAt - 1)
        << "the game ends on the frame of the confirmation";

    ASSERT_EQ(run("--fixed-dt 0.0166667 --quit-after 0.1"), 0);
    const auto next = salon::testing::TraceLines::ReadFile((dir / "trace.jsonl").string());
    EXPECT_EQ(next.All({{"kind", "pref"}, {"key", "Quality"}, {"value", 2}}).size(), 1u)
        << "the stored choice is applied again";
    EXPECT_TRUE(next.All({{"kind", "panel"}, {"name", ControlNames::NotePanel}, {"shown", true}}).empty());
    std::filesystem::remove_all(dir);
}

// Without an ad service there is no video to watch, so the free-level
// button is not offered; the menu asks for its banners only when there is
// a service, and an exit request offers its interstitial and rectangle,
// which "No" takes away again, leaving the menu as it was.
TEST_F(MenuSceneTest, TheMenuAsksTheAdServiceOnlyWhenThereIsOne) {
    Open("MainMenu");
    Settle();
    EXPECT_FALSE(Shown(ControlNames::RewardButton));
    ASSERT_TRUE(TapOn(ControlNames::ExitButton));
    ASSERT_TRUE(TapOn(ControlNames::ExitNo));

    MenuAds* ads = InstallAds();
    Open("MainMenu");
    Settle();
    EXPECT_TRUE(Shown(ControlNames::RewardButton));
    EXPECT_EQ(ads->Count("hide rect"), 1);
    EXPECT_EQ(ads->Count("banner"), 1) << "half a second after the menu starts";
    std::vector<std::string> before;
    for (const auto& o : engine.objects())
        if (o->activeInHierarchy()) before.push_back(o->name());
    ASSERT_TRUE(TapOn(ControlNames::ExitButton));
    EXPECT_EQ(ads->Count("offer"), 1);
    EXPECT_EQ(ads->Count("rect"), 1);
    ASSERT_TRUE(TapOn(ControlNames::ExitNo));
    EXPECT_EQ(ads->Count("hide rect"), 2);
    std::vector<std::string> after;
    for (const auto& o : engine.objects())
        if (o->activeInHierarchy()) after.push_back(o->name());
    EXPECT_EQ(before, after) << "the menu is as it was";
}

// The quality chosen is stored and comes back with the next start; the
// screen size chosen holds for this run only.
TEST_F(MenuSceneTest, QualityEntryTwoSurvivesARestartTheScreenSizeDoesNot) {
    Prefs::SetString(PrefKeys::Note, "Shown");
    Open("MainMenu");
    Settle();
    ASSERT_TRUE(TapOn(ControlNames::SettingsButton));
    StepSeconds(0.5f);
    Choose(ControlNames::QualityDropDown, 2);
    Choose(ControlNames::ResolutionDropDown, 3);
    EXPECT_EQ(engine::Screen::width(), 1280);
    EXPECT_EQ(engine::Screen::height(), 800);
    ASSERT_TRUE(TapOn(ControlNames::SettingsClose));

    // Out to the level selection and back, in the same run.
    ASSERT_TRUE(TapOn(ControlNames::PlayButton));
    ASSERT_TRUE(StepUntil([&] { return Loaded("LevelSelection"); }, 0.5f));
    Settle();
    engine::Trace::ClearCaptured();
    ASSERT_TRUE(TapOn(ControlNames::BackButton));
    ASSERT_TRUE(StepUntil([&] { return Loaded("MainMenu"); }, 2.0f));
    Step();
    EXPECT_EQ(Entry(ControlNames::QualityDropDown), 2);
    EXPECT_EQ(Entry(ControlNames::ResolutionDropDown), 3);

    // The next start: the run's choices are gone, the stored one is not.
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kHigh);
    Open("MainMenu");
    EXPECT_EQ(Entry(ControlNames::QualityDropDown), 2);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::kLow) << "and applied";
    EXPECT_EQ(Entry(ControlNames::ResolutionDropDown), 0);
}

// ---------------------------------------------------------------- the level selection

// Levels up to one past the completed count are open; the rest wear a
// padlock and take no touch. The video offer goes once more than three
// levels are done.
TEST_F(MenuSceneTest, PadlocksCoinsAndTheVideoOfferFollowTheStoredProgress) {
    struct Case {
        int completed;
        int open;  // levels that can be played
        bool offer;
    };
    for (const Case& c : {Case{0, 1, true}, Case{3, 4, true}, Case{4, 5, false}, Case{12, 10, false}}) {
        SCOPED_TRACE(c.completed);
        Prefs::SetInt(PrefKeys::CompletedLevels, c.completed);
        Prefs::SetInt(PrefKeys::Coin, 1234);
        Open("LevelSelection");
        Settle();
        for (int level = 1; level <= salon::Manager::kLastLevel; ++level) {
            GameObject* b = Named(ControlNames::LevelButton(level));
            ASSERT_NE(b, nullptr);
            const bool open = level <= c.open;
            EXPECT_EQ(b->GetComponent<engine::Button>()->IsInteractable(), open) << level;
            GameObject* padlock = nullptr;
            for (engine::Transform* t : b->transform().children())
                if (t->gameObject().name() == ControlNames::Lock) padlock = &t->GetChild(0)->gameObject();
            ASSERT_NE(padlock, nullptr);
            EXPECT_EQ(padlock->activeInHierarchy(), !open) << level;
        }
        EXPECT_EQ(Named(ControlNames::CoinText)->GetComponent<engine::Text>()->text, "1234");
        EXPECT_EQ(Shown(ControlNames::WatchToUnlock), c.offer);
        // A locked level does not start.
        if (c.open < salon::Manager::kLastLevel) {
            ASSERT_TRUE(TapOn(ControlNames::LevelButton(c.open + 1)));
            StepSeconds(0.3f);
            EXPECT_FALSE(Shown(ControlNames::LevelLoading));
        }
    }
}

// A level picked on the screen loads behind the filling bar and is the one
// played; back goes to the menu only once the screen is black.
TEST_F(MenuSceneTest, APickedLevelLoadsBehindTheBarAndBackGoesThroughBlack) {
    Prefs::SetInt(PrefKeys::CompletedLevels, 1);
    Open("LevelSelection");
    Settle();
    ASSERT_TRUE(TapOn(ControlNames::LevelButton(2)));
    EXPECT_EQ(Global::Level, 2);
    EXPECT_TRUE(Shown(ControlNames::LevelLoading));
    ExpectFilledOverFrames(BarUntil(ControlNames::LevelLoadingBar, "GamePlay"));
    Step();
    ASSERT_NE(salon::Manager::manager.get(), nullptr);
    EXPECT_EQ(salon::Manager::manager->LevelNum, 2);

    Open("LevelSelection");
    Settle();
    engine::Trace::ClearCaptured();
    ASSERT_TRUE(TapOn(ControlNames::BackButton));
    EXPECT_TRUE(TracedWith("fade", {{"op", "in"}, {"speed", 7.5}}));
    Step(10);
    EXPECT_FALSE(Loaded("MainMenu")) << "not before the screen is black";
    ASSERT_TRUE(StepUntil([&] { return Loaded("MainMenu"); }, 1.0f));
    EXPECT_LT(IndexOfTraced({{"event", "OnFadedIn"}}), IndexOfTraced({{"kind", "scene"}, {"name", "MainMenu"}}));
}

// The video offer opens one more level while three or fewer are done, at
// once and for good; past that it shows a video that changes nothing, and
// with no ad service the button does nothing.
TEST_F(MenuSceneTest, AWatchedVideoOpensTheNextLevelUpToTheFifth) {
    struct Case {
        int completed;
        bool ads;
        int storedAfter;
    };
    for (const Case& c : {Case{2, true, 3}, Case{3, true, 4}, Case{4, true, 4}, Case{2, false, 2}}) {
        SCOPED_TRACE(std::to_string(c.completed) + (c.ads ? " with ads" : " without ads"));
        Prefs::SetInt(PrefKeys::CompletedLevels, c.completed);
        MenuAds* ads = c.ads ? InstallAds() : nullptr;
        Open("LevelSelection");
        Settle();
        // Shown while three or fewer are done; past that it is pressed where it was.
        if (!Shown(ControlNames::WatchToUnlock)) Named(ControlNames::WatchToUnlock)->SetActive(true);
        ASSERT_TRUE(TapOn(ControlNames::WatchToUnlock));
        EXPECT_EQ(Prefs::GetInt(PrefKeys::CompletedLevels), c.storedAfter);
        EXPECT_EQ(Named(ControlNames::LevelButton(c.storedAfter + 1))->GetComponent<engine::Button>()->IsInteractable(),
                  true);
        if (c.storedAfter + 2 <= salon::Manager::kLastLevel)
            EXPECT_FALSE(
                Named(ControlNames::LevelButton(c.storedAfter + 2))->GetComponent<engine::Button>()->IsInteractable());
        if (ads) {
            EXPECT_EQ(ads->Count("video"), 1);
            engine.Destroy(&ads->gameObject());
            Step();
        }
    }
}

// With the house service: the level selection offers its rewarded advert
// when it opens once the adverts have loaded. The countdown reads 3, 2, 1 a
// second apart while the game stands paused, and the advert watched to its
// end pays 100 coins, stored; declined, a plain interstitial shows and
// nothing is paid.
TEST_F(MenuSceneTest, TheLevelSelectionsCountdownRunsWhilePausedAndItsAdvertPaysAHundredCoins) {
    houseAds = true;
    for (const bool decline : {false, true}) {
        SCOPED_TRACE(decline ? "declined" : "watched");
        Prefs::SetInt(PrefKeys::Coin, 40);
        Open("MainMenu");
        salon::AdsManagerWrapper* ads = salon::AdsManagerWrapper::Instance.get();
        ASSERT_NE(ads, nullptr);
        StepSeconds(decline ? 61.0f : 31.0f);  // the adverts load; a minute passes since the last
        Open("LevelSelection");
        engine::Time::SetTimeScale(0.0f);
        const auto line = [&] { return Named("AdCountdown")->GetComponent<engine::Text>()->text; };
        ASSERT_TRUE(Shown(ControlNames::AdCountdownPanel));
        EXPECT_EQ(line(), "Ads Starting in 3 sec");
        StepSeconds(0.5f);
        EXPECT_EQ(line(), "Ads Starting in 3 sec");
        StepSeconds(0.7f);
        EXPECT_EQ(line(), "Ads Starting in 2 sec");
        if (decline) {
            ASSERT_TRUE(TapOn(ControlNames::AdNoThanks));
            Step();
            EXPECT_TRUE(ads->fullScreenShowing());
            EXPECT_FALSE(ads->videoPlaying()) << "a plain interstitial";
            StepSeconds(2.1f);
            ASSERT_TRUE(TapOn(ControlNames::AdClose));
            Step();
            EXPECT_FALSE(ads->fullScreenShowing());
            EXPECT_EQ(Prefs::GetInt(PrefKeys::Coin), 40);
            continue;
        }
        StepSeconds(1.0f);
        EXPECT_EQ(line(), "Ads Starting in 1 sec");
        StepSeconds(1.0f);
        ASSERT_TRUE(ads->videoPlaying());
        ASSERT_TRUE(StepUntil([&] { return !ads->videoPlaying(); }, 20.0f));
        EXPECT_EQ(salon::Global::Coin, 140);
        EXPECT_EQ(Prefs::GetInt(PrefKeys::Coin), 140);
        engine::Time::SetTimeScale(1.0f);
    }
}

// Each video watched to its end on the level selection opens one more
// level, up to the fifth; then the offer goes, and a press where it was
// opens nothing more.
TEST_F(MenuSceneTest, HouseVideosOpenLevelsUpToTheFifthAndNoFurther) {
    houseAds = true;
    Prefs::SetInt(PrefKeys::CompletedLevels, 0);
    Open("LevelSelection");
    Settle();
    salon::AdsManagerWrapper* ads = salon::AdsManagerWrapper::Instance.get();
    ASSERT_NE(ads, nullptr);
    for (int done = 1; done <= 4; ++done) {
        SCOPED_TRACE(done);
        ASSERT_TRUE(StepUntil([&] { return ads->videoReady(); }, 10.0f));
        ASSERT_TRUE(TapOn(ControlNames::WatchToUnlock));
        ASSERT_TRUE(ads->videoPlaying());
        ASSERT_TRUE(StepUntil([&] { return !ads->videoPlaying(); }, 20.0f));
        Step();
        EXPECT_EQ(Prefs::GetInt(PrefKeys::CompletedLevels), done);
        EXPECT_TRUE(Named(ControlNames::LevelButton(done + 1))->GetComponent<engine::Button>()->IsInteractable());
    }
    // Past four the offer opens nothing more, pressed where it was.
    Named(ControlNames::WatchToUnlock)->SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return ads->videoReady(); }, 10.0f));
    ASSERT_TRUE(TapOn(ControlNames::WatchToUnlock));
    StepUntil([&] { return !ads->videoPlaying(); }, 20.0f);
    Step();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::CompletedLevels), 4);
    EXPECT_FALSE(Named(ControlNames::LevelButton(6))->GetComponent<engine::Button>()->IsInteractable());
}

// A page outside the game, opened from the menu, marks the leave as the
// game's own: half a minute away brings no app-open advert on return. A
// return after the same time away otherwise does.
TEST_F(MenuSceneTest, LeavingForAnOutsidePageBringsNoAppOpenAdvertOnReturn) {
    houseAds = true;
    Open("MainMenu");
    Settle();
    salon::AdsManagerWrapper* ads = salon::AdsManagerWrapper::Instance.get();
    ASSERT_NE(ads, nullptr);
    const auto awayAndBack = [&] {
        engine::Application::SetFocused(false);
        StepSeconds(31.0f);
        engine::Application::SetFocused(true);
        Step(2);
    };
    ASSERT_TRUE(TapOn(ControlNames::MoreButton));
    StepSeconds(0.8f);
    ASSERT_TRUE(TapOn(ControlNames::MoreAppsButton));
    EXPECT_TRUE(ads->AdShown);
    awayAndBack();
    EXPECT_FALSE(ads->fullScreenShowing());
    EXPECT_FALSE(ads->AdShown);
    awayAndBack();
    EXPECT_TRUE(ads->fullScreenShowing()) << "the welcome-back advert";
}

// ---------------------------------------------------------------- layout

// Every screen around the salon reads at a desktop size and at phone
// shapes: its controls sit on the screen, apart and big enough for a thumb,
// and every text fits its box.
class MenuLayoutTest : public MenuSceneTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MenuLayoutTest, ControlsSitOnScreenApartAndTextsFit) {
    const auto [w, h] = GetParam();
    using T = MenuSceneTest;
    struct View {
        const char* name;
        const char* scene;
        std::function<void(T&)> show;  // what the player opened
        const char* panel;             // the controls under it are the ones in reach
    };
    const View views[] = {
        {"menu", "MainMenu", nullptr, nullptr},
        {"menu, pages out", "MainMenu", [](T& t) { t.TapOn(ControlNames::MoreButton); }, nullptr},
        {"settings", "MainMenu", [](T& t) { t.TapOn(ControlNames::SettingsButton); }, ControlNames::SettingsPanel},
        {"settings, screen sizes open", "MainMenu",
         [](T& t) {
             t.TapOn(ControlNames::SettingsButton);
             t.StepSeconds(0.5f);
             t.TapOn(ControlNames::ResolutionDropDown);
         },
         "Dropdown List"},
        {"note", "MainMenu", [](T&) { Prefs::DeleteKey(PrefKeys::Note); }, ControlNames::NotePanel},
        {"exit", "MainMenu", [](T& t) { t.TapOn(ControlNames::ExitButton); }, ControlNames::ExitPanel},
        {"rate", "MainMenu",
         [](T& t) {
             t.TapOn(ControlNames::MoreButton);
             t.StepSeconds(0.6f);
             t.TapOn(ControlNames::RateButton);
         },
         ControlNames::RatePanel},
        {"levels", "LevelSelection", nullptr, nullptr},
        {"loading a level", "LevelSelection", [](T& t) { t.TapOn(ControlNames::LevelButton(1)); },
         ControlNames::LevelLoading},
        {"loading the first level", salon::kSplashScene,
         [](T& t) { t.StepUntil([&] { return t.Shown(ControlNames::SplashLoading); }, 3.0f); },
         ControlNames::SplashLoading},
    };
    for (const View& v : views) {
        SCOPED_TRACE(std::string(v.name) + " at " + std::to_string(w) + "x" + std::to_string(h));
        Prefs::DeleteAll();
        Prefs::SetString(PrefKeys::Note, "Shown");
        Prefs::SetInt(PrefKeys::CompletedLevels, 3);
        InstallAds();  // every control the menus can show is up
        if (v.show && std::string(v.name) == "note") v.show(*this);
        Open(v.scene, w, h);
        Settle();
        if (v.show && std::string(v.name) != "note") v.show(*this);
        // Panels finish sliding in; a loading screen is looked at at once,
        // before the scene behind it is up.
        if (!v.panel || std::string(v.panel).find("Loading") == std::string::npos) StepSeconds(0.8f);
        GameObject* panel = v.panel ? Named(v.panel) : nullptr;
        if (v.panel) {
            ASSERT_NE(panel, nullptr) << v.panel;
            ASSERT_TRUE(panel->activeInHierarchy()) << v.panel;
        }
        engine::Transform* within = panel ? &panel->transform() : nullptr;
        std::vector<std::pair<std::string, engine::Rect>> controls;
        for (const auto& o : engine.objects()) {
            if (!o->activeInHierarchy()) continue;
            if (within && !o->transform().IsChildOf(*within)) continue;
            const auto* rt = o->GetComponent<engine::RectTransform>();
            if (!rt) continue;
            const engine::Rect r = rt->screenRect();
            // A list's rows are controls only while their list is the view.
            const bool control = o->GetComponent<engine::Selectable>() && (within || o->name().rfind("Item ", 0) != 0);
            // Pushed out past the edge until it slides in: not on the screen at all.
            const bool offScreen = r.x >= static_cast<float>(w) || r.y >= static_cast<float>(h) || r.x + r.width <= 0 ||
                                   r.y + r.height <= 0;
            if (control && !offScreen) {
                EXPECT_GE(r.x, -0.5f) << o->name();
                EXPECT_GE(r.y, -0.5f) << o->name();
                EXPECT_LE(r.x + r.width, static_cast<float>(w) + 0.5f) << o->name();
                EXPECT_LE(r.y + r.height, static_cast<float>(h) + 0.5f) << o->name();
                EXPECT_GE(std::min(r.width, r.height), 48.0f) << o->name();
                controls.emplace_back(o->name(), r);
            }
            // A text shows whole: its glyphs stay inside its box.
            if (auto* text = o->GetComponent<engine::Text>(); text && !text->text.empty()) {
                const engine::Rect box = rt->rect();
                for (const auto& q : text->Layout(box, 1.0f).quads) {
                    EXPECT_GE(q.rect.x, box.x - 1) << o->name() << ": " << text->text;
                    EXPECT_LE(q.rect.x + q.rect.width, box.x + box.width + 1) << o->name() << ": " << text->text;
                    EXPECT_GE(q.rect.y, box.y - 1) << o->name() << ": " << text->text;
                    EXPECT_LE(q.rect.y + q.rect.height, box.y + box.height + 1) << o->name() << ": " << text->text;
                }
            }
        }
        // The loading screens take no touches; every other view has controls.
        if (!v.panel || std::string(v.panel).find("Loading") == std::string::npos) ASSERT_FALSE(controls.empty());
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const engine::Rect &a = controls[i].second, &b = controls[j].second;
                // Neighbours that touch (a list's rows) share an edge, give or take rounding.
                const float e = 0.5f;
                const bool overlap = a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height &&
                                     b.y + e < a.y + a.height;
                EXPECT_FALSE(overlap) << controls[i].first << " overlaps " << controls[j].first;
            }
        if (GameObject* ads = engine.Find("Ads")) engine.Destroy(ads);
        Step();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayoutTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2340, 1080},
                                           std::pair{1334, 750}, std::pair{1024, 768}));

}  // namespace
