#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/MixBoard.h"

using namespace engine;

namespace {

// A board at 100 frames per second, stereo, so positions are easy to follow.
struct Board {
    MixBoard board{100, 2};
    std::vector<MixCommand> cmds;
    void Start(uint64_t id, AudioClipPtr clip, VoiceParams p = {}) {
        MixCommand c;
        c.kind = MixCommand::Kind::Start;
        c.id = id;
        c.clip = std::move(clip);
        c.params = p;
        cmds.push_back(c);
    }
    void Send(MixCommand::Kind kind, uint64_t id = 0, VoiceParams p = {}, float volume = 1.0f, bool paused = false) {
        MixCommand c;
        c.kind = kind;
        c.id = id;
        c.params = p;
        c.volume = volume;
        c.paused = paused;
        cmds.push_back(c);
    }
    std::vector<float> Render(int frames) {
        board.Apply(cmds);
        std::vector<float> out(static_cast<size_t>(frames) * 2, 9.0f);
        board.Render(out.data(), frames);
        return out;
    }
};

// A ramp 0, 0.1, 0.2, 0.3 at 50 Hz: half the board's rate.
AudioClipPtr Ramp() { return AudioClip::Create("ramp", {0.0f, 0.1f, 0.2f, 0.3f}, 1, 1000); }

}  // namespace

TEST(MixBoard, ResamplesLinearlyAndEndsAtTheClipEnd) {
    Board b;
    // 1000 Hz clip on a 100 Hz board at pitch 0.05: half a clip frame per output frame.
    b.Start(1, Ramp(), {1.0f, 0.05f, false, false});
    auto out = b.Render(10);
    const float expect[] = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.15f, 0.0f, 0.0f};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(out[static_cast<size_t>(i) * 2], expect[i], 1e-5f);  // mono goes to both sides
        EXPECT_NEAR(out[static_cast<size_t>(i) * 2 + 1], expect[i], 1e-5f);
    }
    EXPECT_EQ(b.board.voiceCount(), 0u);
    std::vector<AudioClipPtr> retired;
    b.board.TakeRetired(retired);
    EXPECT_EQ(retired.size(), 1u);
}

TEST(MixBoard, GainLoopPauseAndListener) {
    Board b;
    b.Start(1, Ramp(), {0.5f, 0.1f, true, false});  // one clip frame per output frame, looping
    auto out = b.Render(6);
    const float loop[] = {0.0f, 0.05f, 0.1f, 0.15f, 0.0f, 0.05f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[static_cast<size_t>(i) * 2], loop[i], 1e-5f) << i;

    b.Send(MixCommand::Kind::Update, 1, {0.5f, 0.1f, true, true});  // paused
    out = b.Render(2);
    EXPECT_EQ(out[0], 0.0f);
    b.Send(MixCommand::Kind::Update, 1, {0.5f, 0.1f, true, false});
    out = b.Render(1);
    EXPECT_NEAR(out[0], 0.1f, 1e-5f);  // resumed where it paused

    b.Send(MixCommand::Kind::Listener, 0, {}, 0.0f);
    out = b.Render(2);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
    b.Send(MixCommand::Kind::Listener, 0, {}, 0.5f);
    out = b.Render(1);
    EXPECT_NEAR(out[0], 0.5f * 0.5f * 0.1f, 1e-5f);  // listener x source gain x sample

    // Ending a loop lets it finish its pass; stopping cuts it.
    b.Send(MixCommand::Kind::End, 1);
    out = b.Render(4);
    EXPECT_EQ(b.board.voiceCount(), 0u);
    b.Start(2, Ramp(), {1.0f, 0.1f, true, false});
    b.Send(MixCommand::Kind::Stop, 2);
    out = b.Render(1);
    EXPECT_EQ(b.board.voiceCount(), 0u);
    EXPECT_EQ(out[0], 0.0f);
}
