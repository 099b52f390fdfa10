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
#include "tests/support/GoldenImage.h"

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

TEST(Storyboard, TheFirstMomentsOfLevelOneLookAsTheyDid) {
    const std::string dir = TempDir(), frames = dir + "/frames";
    ASSERT_FALSE(dir.empty());
    const std::string cmd = std::string(SALON_BINARY) +
                            " --headless --level 1 --seed 7 --fixed-dt 0.0166667 --autoplay --quit-after 26 --ads off"
                            " --size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                            " --storyboard " + frames + " --data-dir " + dir + "/data >" + dir + "/log 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << dir << "/log";
    const bool update = salon::testing::UpdatingGoldenImages();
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
        const salon::testing::ImageDifference d = salon::testing::CompareImages(shot, golden, diff);
        const bool same = d.same();
        if (!same) engine::WritePngFile(dir + "/diff-" + name, diff);
        EXPECT_TRUE(same) << "mean difference " << d.mean << ", " << d.changed * 100
                          << " % of pixels changed; the new picture and the difference are in " << frames << " and "
                          << dir;
    }
}

}  // namespace
