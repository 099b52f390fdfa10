// The FFmpeg video driver on the intro the build makes, and on files that are
// missing, cut short or not videos at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/FfmpegVideo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/FullScreenVideo.h"
#include "engine/platform/Mp4Facts.h"
#include "engine/render/Texture.h"
#include "tests/support/LogCapture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const std::string kIntro = SALON_INTRO_VIDEO;

// Mean brightness and a checksum of a picture.
struct Look {
    double brightness = 0;
    uint64_t sum = 0;
};
Look LookAt(const Texture& t) {
    Look l;
    const auto& px = t.pixels();
    for (size_t i = 0; i < px.size(); i += 4) {
        l.brightness += (px[i] + px[i + 1] + px[i + 2]) / 3.0;
        l.sum = l.sum * 1099511628211ull + px[i] + (px[i + 1] << 8) + (px[i + 2] << 16);
    }
    l.brightness /= static_cast<double>(px.size() / 4);
    return l;
}

std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Write(const std::string& name, const std::vector<char>& bytes) {
    const fs::path dir = fs::temp_directory_path() / ("salon-video-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Every picture and the sound of the intro: three seconds at 30 pictures a
// second, 1280x720, fading in from black, changing as it goes, with sound
// the length of the pictures, all under a megabyte.
TEST(FfmpegVideo, TheIntroIsThreeSecondsOfChangingPicturesWithSound) {
    ASSERT_LT(fs::file_size(kIntro), 1u << 20);
    std::string error;
    std::unique_ptr<VideoStream> v = OpenFfmpegVideo(kIntro, error);
    ASSERT_NE(v, nullptr) << error;
    EXPECT_EQ(v->width(), 1280);
    EXPECT_EQ(v->height(), 720);
    EXPECT_DOUBLE_EQ(v->frameRate(), 30.0);
    EXPECT_NEAR(v->duration(), 3.0, 0.05);

    Texture picture;
    std::vector<Look> looks;
    int frame = 0;
    for (; frame <= 200 && !v->ended() && !v->failed(); ++frame)
        if (v->Advance(frame / 30.0, &picture)) looks.push_back(LookAt(picture));
    EXPECT_FALSE(v->failed()) << v->error();
    EXPECT_EQ(looks.size(), 90u);
    EXPECT_NEAR(frame / 30.0, 3.0, 0.05) << "it ends when its time has passed";
    EXPECT_EQ(picture.width(), 1280);
    EXPECT_EQ(picture.height(), 720);
    ASSERT_EQ(looks.size(), 90u);
    EXPECT_LT(looks[0].brightness, 8) << "from black";
    EXPECT_GT(looks[45].brightness, 20);
    EXPECT_LT(looks[89].brightness, looks[45].brightness) << "and back towards black";
    for (int a : {0, 15, 30, 45, 60})
        EXPECT_NE(looks[static_cast<size_t>(a)].sum, looks[static_cast<size_t>(a + 15)].sum) << a;

    AudioClipPtr sound = v->soundTrack();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->channels(), 2);
    EXPECT_NEAR(sound->length(), 3.0, 0.1);
    float peak = 0;
    for (float s : sound->samples()) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
}

// Skipped conversions: without drawing, the pictures still come due at the
// same moments, so a run that draws nothing ends the video on the same frame.
TEST(FfmpegVideo, WithoutDrawingThePicturesComeDueAlike) {
    std::string error;
    auto drawn = OpenFfmpegVideo(kIntro, error);
    auto undrawn = OpenFfmpegVideo(kIntro, error);
    ASSERT_TRUE(drawn && undrawn) << error;
    Texture picture;
    for (int frame = 0; frame <= 100; ++frame) {
        const double t = frame / 24.0;
        EXPECT_EQ(drawn->Advance(t, &picture), undrawn->Advance(t, nullptr)) << frame;
        EXPECT_EQ(drawn->ended(), undrawn->ended()) << frame;
    }
}

// A video neither drawn nor heard is timed by its index alone: the same
// size, rate and length as the decoder reads, the same pictures coming due
// on the same frames and the end on the same frame, whatever the frame time.
TEST(FfmpegVideo, TheIndexTimesAVideoAsTheDecoderDoes) {
    VideoFacts facts;
    std::string why;
    ASSERT_TRUE(ReadMp4File(kIntro, facts, why)) << why;
    std::string error;
    auto decoded = OpenFfmpegVideo(kIntro, error);
    ASSERT_NE(decoded, nullptr) << error;
    EXPECT_EQ(facts.width, decoded->width());
    EXPECT_EQ(facts.height, decoded->height());
    EXPECT_EQ(facts.frameRate, decoded->frameRate());
    EXPECT_EQ(facts.duration, decoded->duration());
    EXPECT_EQ(facts.pictureTimes.size(), 90u);
    ASSERT_NE(decoded->soundTrack(), nullptr);
    EXPECT_NEAR(facts.soundSeconds, decoded->soundTrack()->length(), 0.05);

    for (float dt : {1.0f / 60, 1.0f / 30, 1.0f / 24, 0.1f}) {
        SCOPED_TRACE(dt);
        // Each player's picture count and state, frame by frame.
        std::vector<std::vector<double>> runs;
        for (bool heard : {true, false}) {
            Engine e;
            e.Add<InputSystem>(e);
            e.Add<AudioSystem>(e);
            auto* video = e.Add<FullScreenVideo>(e);
            int opened = 0;
            video->UseDecoder([&opened](const std::string& path, std::string& error) {
                ++opened;
                return OpenFfmpegVideo(path, error);
            });
            video->SetHeard(heard);
            std::vector<double>& run = runs.emplace_back();
            ASSERT_TRUE(video->Play(kIntro, Color::black(), FullScreenVideo::ControlMode::Hidden));
            EXPECT_EQ(opened, heard ? 1 : 0) << "the unheard video is not decoded";
            EXPECT_EQ(video->duration(), facts.duration);
            for (int frame = 0; frame < 400 && video->isPlaying(); ++frame) {
                e.Step(dt);
                run.push_back(video->picturesShown() + (video->isPlaying() ? 0.5 : 0.0));
            }
            EXPECT_EQ(video->lastOutcome(), "ended");
            e.Shutdown();
        }
        EXPECT_EQ(runs[0], runs[1]);
    }
}

// What is not a whole video is refused with a reason, or, when it is cut
// short, plays what it has and then stops with one.
TEST(FfmpegVideo, BrokenFilesAreRefusedOrStopWithAReason) {
    const std::vector<char> intro = ReadBytes(kIntro);
    ASSERT_GT(intro.size(), 10000u);
    std::vector<char> noise(64 * 1024);
    uint32_t x = 12345;
    for (char& c : noise) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
    struct Case {
        const char* name;
        std::string path;
        bool opens;          // the header can be read
        const char* reason;  // in the error
    };
    const Case cases[] = {
        {"missing", "/no/such/folder/VLTSPLASH.mp4", false, "cannot read"},
        {"empty", Write("empty.mp4", {}), false, "not a video"},
        {"noise", Write("noise.mp4", noise), false, "not a video"},
        {"a folder", fs::temp_directory_path().string(), false, "not a file"},
        {"cut to its start", Write("start.mp4", {intro.begin(), intro.begin() + 2048}), false, ""},
        {"cut in half", Write("half.mp4", {intro.begin(), intro.begin() + intro.size() / 2}), true, "ends early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::unique_ptr<VideoStream> v = OpenFfmpegVideo(c.path, error);
        EXPECT_EQ(v != nullptr, c.opens) << error;
        if (!v) {
            EXPECT_FALSE(error.empty());
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            continue;
        }
        Texture picture;
        int pictures = 0;
        for (int frame = 0; frame <= 120 && !v->ended() && !v->failed(); ++frame)
            pictures += v->Advance(frame / 30.0, &picture) ? 1 : 0;
        EXPECT_TRUE(v->failed());
        EXPECT_GT(pictures, 10);
        EXPECT_LT(pictures, 90);
        EXPECT_NE(v->error().find(c.reason), std::string::npos) << v->error();
    }
    // The index reader vouches for none of them: each goes to the decoder,
    // which knows how it fails.
    for (const Case& c : cases) {
        VideoFacts facts;
        std::string why;
        EXPECT_FALSE(ReadMp4File(c.path, facts, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    fs::remove_all(fs::temp_directory_path() / ("salon-video-" + std::to_string(::getpid())));
}

// Through the full-screen player: a file cut short plays its pictures, then
// the player says in one line where it stopped and why, and the video is over.
TEST(FfmpegVideo, ThePlayerEndsAVideoCutShortWithOneLine) {
    const std::vector<char> intro = ReadBytes(kIntro);
    const std::string half = Write("half.mp4", {intro.begin(), intro.begin() + intro.size() / 2});
    // Heard or not: a file the index does not vouch for is decoded.
    for (bool heard : {true, false}) {
        SCOPED_TRACE(heard);
        salon::testing::LogCapture log;
        Log::SetEcho(false);
        {
            Engine e;
            e.Add<InputSystem>(e);
            e.Add<AudioSystem>(e);
            auto* video = e.Add<FullScreenVideo>(e);
            video->UseDecoder([](const std::string& path, std::string& error) { return OpenFfmpegVideo(path, error); });
            video->SetHeard(heard);
            ASSERT_TRUE(video->Play(half, Color::black(), FullScreenVideo::ControlMode::Hidden));
            int frames = 0;
            while (video->isPlaying() && frames++ < 200) e.Step(1.0f / 30.0f);
            EXPECT_LT(video->time(), 2.5);
            EXPECT_GT(video->time(), 0.5);
            e.Shutdown();
        }
        Log::SetEcho(true);
        ASSERT_EQ(log.count(), 1u) << log.Dump();
        EXPECT_TRUE(log.Has(LogLevel::Warning, {"half.mp4", "ends early"})) << log.Dump();
    }
    fs::remove_all(fs::temp_directory_path() / ("salon-video-" + std::to_string(::getpid())));
}

}  // namespace
