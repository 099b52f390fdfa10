// The look of a self-played level, drawn small at fixed moments and held
// against reference pictures with a tolerance: a change that breaks how the
// salon, the customer, the hair or the play screen are drawn shows here.
// After a change of look that is meant, `scripts/storyboard --golden`
// stores the new pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "engine/storage/Png.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 320, kHeight = 180;
// The moments reached in the first seconds of level 1, before the cut.
const char* const kFrames[] = {"01-start.png", "04-barber.png"};

std::string TempDir() {
    std::string tmpl = ::testing::TempDir() + "salon-storyboard-XXXXXX";
    char* d = mkdtemp(tmpl.data());
    return d ? std::string(d) : std::string();
}

struct Difference {
    double mean = 0;      // mean absolute difference of a channel, 0..255
    double changed = 0;   // share of pixels with a channel off by more than kChangedBy
};
constexpr int kChangedBy = 48;

Difference Compare(const engine::RgbaImage& a, const engine::RgbaImage& b, engine::RgbaImage& diff) {
    Difference d;
    diff = a;
    long long sum = 0, changed = 0;
    const size_t pixels = static_cast<size_t>(a.width) * static_cast<size_t>(a.height);
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int v = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
            sum += v;
            worst = std::max(worst, v);
        }
        changed += worst > kChangedBy;
        for (int c = 0; c < 3; ++c) diff.rgba[i * 4 + c] = static_cast<uint8_t>(std::min(255, worst * 4));
        diff.rgba[i * 4 + 3] = 255;
    }
    d.mean = static_cast<double>(sum) / static_cast<double>(pixels * 3);
    d.changed = static_cast<double>(changed) / static_cast<double>(pixels);
    return d;
}

TEST(Storyboard, TheFirstMomentsOfLevelOneLookAsTheyDid) {
    const std::string dir = TempDir(), frames = dir + "/frames";
    ASSERT_FALSE(dir.empty());
    const std::string cmd = std::string(SALON_BINARY) +
                            " --headless --level 1 --seed 7 --fixed-dt 0.0166667 --autoplay --quit-after 26 --ads off"
                            " --size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                            " --storyboard " + frames + " --data-dir " + dir + "/data >" + dir + "/log 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << dir << "/log";
    const bool update = std::getenv("SALON_UPDATE_GOLDEN") != nullptr;
    for (const char* name : kFrames) {
        SCOPED_TRACE(name);
        engine::RgbaImage shot, golden, diff;
        ASSERT_TRUE(engine::ReadPngFile(frames + "/" + name, shot)) << "the play did not reach this moment";
        ASSERT_EQ(shot.width, kWidth);
        ASSERT_EQ(shot.height, kHeight);
        const std::string reference = std::string(SALON_GOLDEN_DIR) + "/level1-" + name;
        if (update) {
            fs::copy_file(frames + "/" + name, reference, fs::copy_options::overwrite_existing);
            std::printf("stored %s\n", reference.c_str());
            continue;
        }
        ASSERT_TRUE(engine::ReadPngFile(reference, golden)) << reference;
        ASSERT_EQ(golden.width, kWidth);
        ASSERT_EQ(golden.height, kHeight);
        const Difference d = Compare(shot, golden, diff);
        // A driver's rounding moves a few edges by a pixel; a change of look
        // moves whole parts of the picture.
        const bool same = d.mean < 4.0 && d.changed < 0.02;
        if (!same) engine::WritePngFile(dir + "/diff-" + name, diff);
        EXPECT_TRUE(same) << "mean difference " << d.mean << ", " << d.changed * 100
                          << " % of pixels changed; the new picture and the difference are in " << frames << " and "
                          << dir;
    }
}

}  // namespace
