// The screenshot check scene drawn for real (offscreen): a touch captures
// the screen and shows it, the result pair leaves one "Level.png" and shows
// it, and the manager's pair counts its runs. Every file goes into the data
// folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/Content.h"
#include "content/screen/ControlNames.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/frontend/Global.h"

namespace {

using salon::content::ControlNames;
namespace fs = std::filesystem;

class ScreenshotCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        fs::remove_all(dir);
        ASSERT_TRUE(engine::DataFolder::Init(dir.string()));
        engine::Prefs::UseMemoryOnly();
        engine::Prefs::DeleteAll();
        engine::Input::Reset();
        engine::ServiceSettings s;
        s.display.headless = true;
        s.display.width = 640;
        s.display.height = 360;
        s.display.acceptInput = false;
        s.silent = true;
        services = engine::InstallServices(e, s);
        if (services.renderer->isNull())
            GTEST_SKIP() << "no offscreen drawing here: " << services.renderer->fallbackReason();
        salon::Global::ResetForTests();
        salon::RegisterScenes(e, {});
        ASSERT_TRUE(e.scenes().LoadNow("ScreenshotCheck"));
        Step(2);
    }
    void TearDown() override {
        e.Shutdown();
        engine::Input::Reset();
        engine::Log::SetEcho(true);
        fs::remove_all(dir);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::Feed(pending);
            pending = {};
            e.Step(1.0f / 30.0f);
        }
    }
    void Tap(engine::Vec2 at) {
        pending.fingers.push_back({0, at, false, false});
        Step();
        pending.fingers.push_back({0, at, true, false});
        Step();
    }
    void TapOn(const char* name) {
        const engine::Rect r = e.Find(name)->GetComponent<engine::RectTransform>()->screenRect();
        Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    engine::Image* Frame(const char* name) { return e.Find(name)->GetComponent<engine::Image>(); }
    int Files(const std::string& name) const {
        int n = 0;
        for (const auto& f : fs::directory_iterator(dir)) n += f.path().filename() == name;
        return n;
    }

    fs::path dir = fs::temp_directory_path() / ("salon-screenshot-check-" + std::to_string(::getpid()));
    engine::Engine e;
    engine::Services services;
    engine::InputFrame pending;
};

// A touch anywhere: "screenshot.png" lands in the data folder and, ten
// frames on, shows in the first frame at the screen's size. A second touch
// soon after captures again and shows the newer picture.
TEST_F(ScreenshotCheckTest, ATouchCapturesTheScreenAndShowsIt) {
    const engine::SpritePtr empty = Frame("TouchCapture")->sprite;
    Tap({60, 300});
    EXPECT_EQ(Frame("TouchCapture")->sprite, empty) << "not before ten frames";
    Step(10);
    ASSERT_TRUE(fs::exists(dir / "screenshot.png"));
    engine::SpritePtr first = Frame("TouchCapture")->sprite;
    ASSERT_NE(first, empty);
    EXPECT_EQ(first->texture->width(), engine::Screen::width());
    EXPECT_EQ(first->texture->height(), engine::Screen::height());
    Tap({60, 300});
    Step(3);
    Tap({60, 300});
    Step(12);
    EXPECT_NE(Frame("TouchCapture")->sprite, first);
    EXPECT_EQ(Files("screenshot.png"), 1);
}

// The result pair replaces an old "Level.png" with a capture of this
// screen and shows it a little over three seconds later; the manager's pair
// counts its runs on its button and shows its own capture.
TEST_F(ScreenshotCheckTest, TheResultPairsLeaveOneLevelPictureAndShowIt) {
    std::ofstream(dir / "Level.png") << "an old picture that is not one";
    TapOn(ControlNames::CaptureTest);
    Step(2);
    EXPECT_EQ(Files("Level.png"), 1);
    EXPECT_GT(fs::file_size(dir / "Level.png"), 1000u) << "the old file was replaced by a capture";
    const engine::SpritePtr empty = Frame("ResultCapture")->sprite;
    Step(30 * 3);
    EXPECT_EQ(Frame("ResultCapture")->sprite, empty) << "two seconds, ten frames and one more second first";
    Step(15);
    ASSERT_NE(Frame("ResultCapture")->sprite, empty);
    EXPECT_EQ(Frame("ResultCapture")->sprite->texture->width(), engine::Screen::width());

    TapOn(ControlNames::ManagerCapture);
    Step(2);
    EXPECT_EQ(e.Find("ManagerRuns")->GetComponent<engine::Text>()->text, "1");
    const engine::SpritePtr before = Frame("ManagerCaptureShot")->sprite;
    Step(30 * 4);
    EXPECT_NE(Frame("ManagerCaptureShot")->sprite, before);
    EXPECT_EQ(Files("Level.png"), 1);
}

}  // namespace
