// A whole level played well through input only, with the renderer running
// offscreen: the haircut is handed in, the level completes, the pay and the
// progress are stored, and the result screenshot is a real capture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/storage/Png.h"
#include "tests/support/TraceReader.h"

namespace {

using salon::testing::Field;
using salon::testing::Json;
using salon::testing::TraceLines;

namespace fs = std::filesystem;

// A fresh install: the player names the salon, follows the first-time
// walkthrough line by line and completes the level.
TEST(AutoplayGood, LevelOneIsGuidedCompletesPaysAndKeepsItsScreenshot) {
    // One folder per run: builds of other trees may run this test at the same time.
    const fs::path dir = fs::temp_directory_path() / ("salon-e2e-good-complete-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path data = dir / "data";
    const fs::path tracePath = dir / "trace.jsonl";
    const std::string cmd = std::string(SALON_BINARY) + " --headless --fixed-dt 0.0333333 --seed 7 --data-dir " +
                            data.string() + " --trace " + tracePath.string() +
                            " --level 1 --autoplay=good --quit-after 600 > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    const TraceLines trace = TraceLines::ReadFile(tracePath.string());
    const Json* summary = trace.Last({{"kind", "summary"}});
    const Json* results = trace.Last({{"kind", "results"}});
    const bool judgedPassed = trace.First({{"event", "judged"}, {"passed", true}}) != nullptr;
    const auto coins = trace.All({{"kind", "pref"}, {"key", "Coin"}});
    const Json* completed = trace.Last({{"kind", "pref"}, {"key", "CompletedLevels"}});

    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(Field(*summary, "passed"), true);
    EXPECT_EQ(Field(*summary, "served"), 1);
    EXPECT_EQ(Field(*summary, "CompletedLevels"), 1);
    EXPECT_TRUE(judgedPassed);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(Field(*results, "variant"), "complete");

    // The balance is stored at start and again with the pay; it grows by
    // exactly the award the panel showed.
    ASSERT_FALSE(coins.empty());
    const Json& coinsAtStart = Field(*coins.front(), "value");
    const Json& coinsLast = Field(*coins.back(), "value");
    EXPECT_EQ(coinsAtStart, 0);
    const int award = Field(*summary, "coins").get<int>();
    EXPECT_GT(award, 0);
    EXPECT_EQ(coinsLast, coinsAtStart.get<int>() + award);
    EXPECT_EQ(Field(*summary, "Coin"), coinsLast);
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(Field(*completed, "value"), 1);

    // The name typed in the dialog is on the sign and stored; the guide's
    // lines come in the order of its steps, and it reaches its last step.
    EXPECT_NE(trace.First({{"kind", "sign"}, {"text", "Autoplay Salon"}}), nullptr);
    EXPECT_NE(trace.First({{"kind", "pref"}, {"key", "ShopName"}, {"value", "Autoplay Salon"}}), nullptr);
    std::vector<std::string> said;
    for (const Json* line : trace.All({{"kind", "dialogue"}})) said.push_back(Field(*line, "line").get<std::string>());
    const std::vector<std::string> guide = {
        "Use Joy Stick & Move To Highlighted Point", "Swipe On Screen To Point To Apron",
        "Go To The Customer Highlighted Point",      "Point On Customer To Put Apron On",
        "Go To The Rack On Highlighted Point To Pick Scissor", "Swipe To Point To Silver Scissor",
        "Go To The Customer On Highlighted Point",   "Drag Scissor To Cut Hairs",
    };
    EXPECT_EQ(said, guide);
    EXPECT_NE(trace.First({{"kind", "guide"}, {"step", 15}}), nullptr);
    const Json* named = trace.First({{"kind", "pref"}, {"key", "ShopName"}});
    const Json* joystick = trace.First({{"kind", "guide"}, {"step", 2}});
    ASSERT_NE(named, nullptr);
    ASSERT_NE(joystick, nullptr);
    EXPECT_LT(Field(*named, "t").get<double>(), Field(*joystick, "t").get<double>()) << "the name comes first";

    const fs::path shot = data / "Level.png";
    ASSERT_TRUE(fs::exists(shot));
    engine::RgbaImage image;
    ASSERT_TRUE(engine::ReadPngFile(shot.string(), image));
    const engine::RendererSettings screen;
    EXPECT_EQ(image.width, screen.width);
    EXPECT_EQ(image.height, screen.height);
    EXPECT_EQ(image.rgba.size(), static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4u);
}

}  // namespace
