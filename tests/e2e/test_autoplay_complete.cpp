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
#include "tests/support/TraceField.h"

namespace {

using salon::testing::TraceField;

namespace fs = std::filesystem;

TEST(AutoplayGood, LevelOneCompletesPaysAndKeepsItsScreenshot) {
    // One folder per run: builds of other trees may run this test at the same time.
    const fs::path dir = fs::temp_directory_path() / ("salon-e2e-good-complete-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path data = dir / "data";
    const fs::path trace = dir / "trace.jsonl";
    const std::string cmd = std::string(SALON_BINARY) + " --headless --fixed-dt 0.0333333 --seed 7 --data-dir " +
                            data.string() + " --trace " + trace.string() +
                            " --level 1 --autoplay=good --quit-after 600 > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::vector<std::string> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string summary, results;
    int coinsAtStart = -1, coinsLast = -1, completedLast = -1;
    bool judgedPassed = false;
    for (const std::string& l : lines) {
        if (l.find("\"kind\":\"summary\"") != std::string::npos) summary = l;
        if (l.find("\"kind\":\"results\"") != std::string::npos) results = l;
        if (l.find("\"event\":\"judged\"") != std::string::npos && TraceField(l, "passed") == "true")
            judgedPassed = true;
        if (l.find("\"kind\":\"pref\"") == std::string::npos) continue;
        if (l.find("\"key\":\"Coin\"") != std::string::npos) {
            coinsLast = std::atoi(TraceField(l, "value").c_str());
            if (coinsAtStart < 0) coinsAtStart = coinsLast;
        }
        if (l.find("\"key\":\"CompletedLevels\"") != std::string::npos)
            completedLast = std::atoi(TraceField(l, "value").c_str());
    }

    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(TraceField(summary, "passed"), "true");
    EXPECT_EQ(TraceField(summary, "served"), "1");
    EXPECT_EQ(TraceField(summary, "CompletedLevels"), "1");
    EXPECT_TRUE(judgedPassed);
    ASSERT_FALSE(results.empty());
    EXPECT_NE(results.find("\"variant\":\"complete\""), std::string::npos);

    // The balance is stored at start and again with the pay; it grows by
    // exactly the award the panel showed.
    EXPECT_EQ(coinsAtStart, 0);
    const int award = std::atoi(TraceField(summary, "coins").c_str());
    EXPECT_GT(award, 0);
    EXPECT_EQ(coinsLast, coinsAtStart + award);
    EXPECT_EQ(TraceField(summary, "Coin"), std::to_string(coinsLast));
    EXPECT_EQ(completedLast, 1);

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
