// Whole runs of the salon binary from its plain start, played by its own
// autoplay through input: the splash, the menus and the level they lead to,
// on a fresh data folder and on the same folder again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TraceReader.h"

namespace {

using salon::testing::Field;
using salon::testing::Json;
using salon::testing::TraceLines;
namespace fs = std::filesystem;

struct Played {
    int exitCode = -1;
    TraceLines trace;
    std::vector<std::string> scenes;  // in the order they loaded
    Json summary;

    // Where the first line with the fields is; the trace's length when none.
    size_t IndexOf(const Json& fields) const {
        const auto& lines = trace.lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (salon::testing::HasFields(lines[i], fields)) return i;
        return lines.size();
    }
    size_t Count(const Json& fields) const { return trace.All(fields).size(); }
};

class FrontEndRun : public ::testing::Test {
protected:
    // One data folder per test process, kept from run to run like a
    // player's installation.
    fs::path dir = fs::temp_directory_path() / ("salon-front-end-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Played Start(const std::string& args) {
        const fs::path trace = dir / "trace.jsonl";
        fs::remove(trace);
        const std::string cmd = std::string("SALON_NO_OPEN_URL=1 ") + SALON_BINARY +
                                " --headless --no-render --fixed-dt 0.0333333 --seed 7 --data-dir " +
                                (dir / "data").string() + " --trace " + trace.string() + " " + args + " > " +
                                (dir / "out.txt").string() + " 2>&1";
        Played r;
        r.exitCode = std::system(cmd.c_str());
        r.trace = TraceLines::ReadFile(trace.string());
        for (const Json* l : r.trace.All({{"kind", "scene"}})) r.scenes.push_back(Field(*l, "name").get<std::string>());
        if (const Json* summary = r.trace.Last({{"kind", "summary"}})) r.summary = *summary;
        return r;
    }
};

using Scenes = std::vector<std::string>;

// A fresh installation: the intro plays to its end, "Shown" is stored
// before the first level loads, and level 1 starts without the menus. The
// next start meets the main menu with its note, picks the next open level
// (level 2) on the level selection and plays it; the one after that has no
// note any more.
TEST_F(FrontEndRun, FromTheSplashIntoLevelOneThenThroughTheMenusToLevelTwo) {
    const Played first = Start("--autoplay=good --quit-after 300");
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.scenes, (Scenes{"Splash", "GamePlay"}));
    EXPECT_EQ(first.Count({{"kind", "video"}, {"file", "VLTSPLASH.mp4"}, {"op", "ended"}}), 1u);
    const size_t shown = first.IndexOf({{"kind", "pref"}, {"key", "Shown"}, {"value", "Set"}});
    ASSERT_LT(shown, first.trace.size());
    EXPECT_LT(shown, first.IndexOf({{"kind", "scene"}, {"name", "GamePlay"}}));
    ASSERT_TRUE(first.summary.is_object());
    EXPECT_EQ(Field(first.summary, "level"), 1);
    EXPECT_EQ(Field(first.summary, "passed"), true);

    const Played second = Start("--autoplay=good --quit-after 300");
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.scenes, (Scenes{"Splash", "MainMenu", "LevelSelection", "GamePlay"}));
    EXPECT_EQ(second.Count({{"kind", "panel"}, {"name", "NotePanel"}, {"shown", true}}), 1u);
    EXPECT_EQ(second.Count({{"kind", "pref"}, {"key", "Note"}}), 1u);
    ASSERT_TRUE(second.summary.is_object());
    EXPECT_EQ(Field(second.summary, "level"), 2);
    EXPECT_EQ(Field(second.summary, "passed"), true);
    EXPECT_EQ(Field(second.summary, "CompletedLevels"), 2);

    const Played third = Start("--autoplay=idle --quit-after 12");
    ASSERT_EQ(third.exitCode, 0);
    EXPECT_EQ(third.scenes, (Scenes{"Splash", "MainMenu", "LevelSelection", "GamePlay"}));
    EXPECT_EQ(third.Count({{"kind", "panel"}, {"name", "NotePanel"}, {"shown", true}}), 0u);
    EXPECT_EQ(Field(third.summary, "level"), 3);
}

// A level or a scene asked for on the command line is opened straight away.
TEST_F(FrontEndRun, AskedForLevelsAndScenesSkipTheSplash) {
    const struct {
        const char* args;
        Scenes scenes;
    } cases[] = {
        {"--level 4 --quit-after 1", {"GamePlay"}},
        {"--scene MainMenu --quit-after 1", {"MainMenu"}},
        {"--scene ScreenshotCheck --quit-after 1", {"ScreenshotCheck"}},
        {"--quit-after 1", {"Splash"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Played r = Start(c.args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.scenes, c.scenes);
    }
}

}  // namespace
