// The full-screen video player over a stream of known pictures: pacing by
// the frame's time, the input that cancels it, what it draws, its sound, and
// the one line a video that cannot play is worth.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/FullScreenVideo.h"
#include "engine/render/DrawList2D.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Ten pictures a second for `seconds`, each a 4x2 picture whose first pixel
// holds its number; it can stop short with an error after `failAfter`.
class CountingStream : public VideoStream {
public:
    explicit CountingStream(double seconds, double failAfter = -1) : seconds_(seconds), failAfter_(failAfter) {}
    int width() const override { return 4; }
    int height() const override { return 2; }
    double frameRate() const override { return 10; }
    double duration() const override { return seconds_; }
    bool Advance(double t, Texture* picture) override {
        clock_ = t;
        if (failAfter_ >= 0 && t >= failAfter_) {
            failed_ = true;
            error_ = "picture 7 cannot be decoded";
            return false;
        }
        const int due = std::min(static_cast<int>(std::floor(t * 10 + 1e-9)), static_cast<int>(seconds_ * 10) - 1);
        if (due == shown_) return false;
        shown_ = due;
        if (picture) {
            picture->Resize(4, 2);
            picture->SetPixel(0, 0, Color(static_cast<float>(due) / 255.0f, 0, 0, 1));
        }
        return true;
    }
    bool ended() const override { return clock_ >= seconds_; }
    bool failed() const override { return failed_; }
    const std::string& error() const override { return error_; }
    AudioClipPtr soundTrack() const override { return AudioClip::Silence("track", static_cast<float>(seconds_)); }

private:
    double seconds_, failAfter_;
    double clock_ = 0;
    int shown_ = -1;
    bool failed_ = false;
    std::string error_;
};

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Input::Reset();
        e.Add<InputSystem>(e);
        e.Add<AudioSystem>(e);
        video = e.Add<FullScreenVideo>(e);
        video->SetDrawn(true);
        Screen::SetSize(1000, 1000);
    }
    void TearDown() override {
        e.Shutdown();
        Log::SetEcho(true);
        Input::Reset();
    }
    void Use(double seconds, double failAfter = -1) {
        video->UseDecoder(
            [seconds, failAfter](const std::string& path, std::string& error) -> std::unique_ptr<VideoStream> {
                if (path.find("missing") != std::string::npos) {
                    error = "cannot read " + path;
                    return nullptr;
                }
                return std::make_unique<CountingStream>(seconds, failAfter);
            });
    }
    void Step(float dt, InputFrame input = {}) {
        Input::Feed(input);
        e.Step(dt);
    }
    static InputFrame Finger(bool lifted = false) {
        InputFrame f;
        f.fingers.push_back({0, {500, 500}, lifted, false});
        return f;
    }
    int Number() const { return static_cast<int>(std::lround(video->picture()->GetPixel(0, 0).r * 255)); }

    Engine e;
    FullScreenVideo* video = nullptr;
    salon::testing::LogCapture log;
};

// The pictures follow the time the frames report, whatever their length:
// short frames show every picture, long ones skip to the one due, and the
// video ends when its time has passed either way.
TEST_F(VideoPlayerTest, PicturesFollowTheFrameTime) {
    struct Case {
        float dt;
        int framesToEnd;
        int pictures;
    };
    for (const Case& c : {Case{0.05f, 20, 10}, Case{0.25f, 4, 5}, Case{1.0f / 60, 60, 10}}) {
        SCOPED_TRACE(c.dt);
        Use(1.0);
        ASSERT_TRUE(video->Play("intro.mp4", Color::black(), FullScreenVideo::ControlMode::CancelOnInput));
        EXPECT_EQ(Number(), 0) << "the first picture is there at once";
        int frames = 0;
        while (video->isPlaying() && frames < 1000) {
            Step(c.dt);
            ++frames;
        }
        EXPECT_NEAR(frames, c.framesToEnd, 1);
        EXPECT_EQ(video->picturesShown(), c.pictures);
        EXPECT_NEAR(video->time(), 1.0, c.dt + 1e-4);
    }
}

// A touch, a click or a key that begins while the video plays cancels it;
// a finger already down, or the input of the frame that started the video,
// does not. A hidden-control video ends only at its end.
TEST_F(VideoPlayerTest, FreshInputCancelsOnlyWhenAskedTo) {
    InputFrame key;
    key.keysHeld.push_back(kKeySpace);
    struct Case {
        const char* what;
        FullScreenVideo::ControlMode mode;
        std::vector<InputFrame> before;  // fed while starting
        InputFrame press;
        bool cancels;
    };
    const Case cases[] = {
        {"a touch", FullScreenVideo::ControlMode::CancelOnInput, {}, Finger(), true},
        {"a key", FullScreenVideo::ControlMode::CancelOnInput, {}, key, true},
        {"a finger held from before", FullScreenVideo::ControlMode::CancelOnInput, {Finger()}, Finger(), false},
        {"a touch, hidden controls", FullScreenVideo::ControlMode::Hidden, {}, Finger(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(2.0);
        for (const InputFrame& f : c.before) Step(0.05f, f);
        ASSERT_TRUE(video->Play("intro.mp4", Color::black(), c.mode));
        Step(0.05f, c.before.empty() ? InputFrame{} : c.before.back());
        Step(0.05f, c.press);
        EXPECT_EQ(!video->isPlaying(), c.cancels);
        video->Stop();
        Step(0.05f, Finger(true));
        Step(0.05f);
    }
}

// Over everything: the background fills the screen and the picture sits in
// the middle at the largest size that shows it whole.
TEST_F(VideoPlayerTest, ThePictureIsFittedOverABackground) {
    Use(1.0);
    const Color plum{0.3f, 0.1f, 0.3f, 1};
    ASSERT_TRUE(video->Play("intro.mp4", plum, FullScreenVideo::ControlMode::Hidden));
    DrawList2D list;
    video->AddToDrawList(list);
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].texture, nullptr);
    EXPECT_EQ(list.batches[1].texture, video->picture());
    auto corners = [&](uint32_t batch) {
        Rect r{1e9f, 1e9f, -1e9f, -1e9f};
        const DrawBatch2D& b = list.batches[batch];
        for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
            const Vec2 p = list.vertices[list.indices[i]].position;
            r = {std::min(r.x, p.x), std::min(r.y, p.y), std::max(r.width, p.x), std::max(r.height, p.y)};
        }
        return r;  // min x, min y, max x, max y
    };
    const Rect bg = corners(0), pic = corners(1);
    EXPECT_EQ(list.vertices[list.indices[list.batches[0].firstIndex]].color, plum);
    EXPECT_FLOAT_EQ(bg.x, 0);
    EXPECT_FLOAT_EQ(bg.height, 1000);
    EXPECT_FLOAT_EQ(pic.x, 0);
    EXPECT_FLOAT_EQ(pic.width, 1000);
    EXPECT_FLOAT_EQ(pic.y, 250);
    EXPECT_FLOAT_EQ(pic.height, 750);
    video->Stop();
    list.Clear();
    video->AddToDrawList(list);
    EXPECT_TRUE(list.batches.empty()) << "nothing once it has ended";
}

// The sound track plays on a source of its own while the video does, muted
// when asked, and goes with it.
TEST_F(VideoPlayerTest, TheSoundPlaysWithThePicturesAndGoesWithThem) {
    Use(1.0);
    ASSERT_TRUE(video->Play("intro.mp4", Color::black(), FullScreenVideo::ControlMode::Hidden, true));
    GameObject* sound = e.Find("FullScreenVideoSound");
    ASSERT_NE(sound, nullptr);
    auto* source = sound->GetComponent<AudioSource>();
    EXPECT_TRUE(source->mute);
    EXPECT_NE(source->clip, nullptr);
    while (video->isPlaying()) Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(e.Find("FullScreenVideoSound"), nullptr);
}

// A video that cannot be played is one log line naming it, and the player
// reports it as over; one that stops on a bad picture ends there, with one
// line saying where and why. A scene that goes takes its video with it.
TEST_F(VideoPlayerTest, AVideoThatCannotPlayIsOneLineAndEnds) {
    EXPECT_FALSE(video->Play("intro.mp4", Color::black(), FullScreenVideo::ControlMode::Hidden));
    ASSERT_EQ(log.count(), 1u) << log.Dump();
    EXPECT_NE(log.lines()[0].text.find("intro.mp4"), std::string::npos);

    Use(1.0);
    log.Clear();
    EXPECT_FALSE(video->Play("missing.mp4", Color::black(), FullScreenVideo::ControlMode::Hidden));
    ASSERT_EQ(log.count(), 1u) << log.Dump();
    EXPECT_NE(log.lines()[0].text.find("missing.mp4"), std::string::npos);
    EXPECT_FALSE(video->isPlaying());

    Use(1.0, 0.55);
    log.Clear();
    ASSERT_TRUE(video->Play("intro.mp4", Color::black(), FullScreenVideo::ControlMode::Hidden));
    int frames = 0;
    while (video->isPlaying() && frames++ < 100) Step(0.1f);
    EXPECT_NEAR(video->time(), 0.6, 1e-4);
    ASSERT_EQ(log.count(), 1u) << log.Dump();
    EXPECT_NE(log.lines()[0].text.find("picture 7 cannot be decoded"), std::string::npos);
    EXPECT_NE(log.lines()[0].text.find("0.60 s"), std::string::npos);

    Use(1.0);
    ASSERT_TRUE(video->Play("intro.mp4", Color::black(), FullScreenVideo::ControlMode::Hidden));
    video->OnSceneUnloading();
    EXPECT_FALSE(video->isPlaying());
}

// A name without a folder is a file of the app's media folder.
TEST_F(VideoPlayerTest, ABareNameIsLookedForInTheMediaFolder) {
    std::string opened;
    video->UseDecoder([&](const std::string& path, std::string&) -> std::unique_ptr<VideoStream> {
        opened = path;
        return std::make_unique<CountingStream>(1.0);
    });
    video->SetMediaFolder("/opt/salon/media");
    ASSERT_TRUE(video->Play("intro.mp4", Color::black(), FullScreenVideo::ControlMode::Hidden));
    EXPECT_EQ(opened, "/opt/salon/media/intro.mp4");
    ASSERT_TRUE(video->Play("/tmp/other.mp4", Color::black(), FullScreenVideo::ControlMode::Hidden));
    EXPECT_EQ(opened, "/tmp/other.mp4");
}

}  // namespace
