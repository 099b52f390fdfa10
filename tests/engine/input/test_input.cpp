#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

using Finger = InputFrame::Finger;

InputFrame Fingers(std::vector<Finger> fingers) {
    InputFrame f;
    f.fingers = std::move(fingers);
    return f;
}

struct InputFixture : ::testing::Test {
    Engine engine;
    Services services = InstallServices(engine, TestServiceSettings());
    void Frame(const InputFrame& f, float dt = 0.02f) {
        Input::Feed(f);
        engine.Step(dt);
    }
};

// One finger over a run of frames: each row is what the source fed (or
// nothing) and the touch the game should read afterwards.
TEST_F(InputFixture, TouchPhasesAndDeltasOverFrames) {
    struct Row {
        bool feed;
        Finger finger;
        int count;
        TouchPhase phase;
        Vec2 delta;
        float deltaTime;
    };
    const Row rows[] = {
        {true, {3, {10, 10}}, 1, TouchPhase::Began, {0, 0}, 0.02f},
        {true, {3, {10, 10}}, 1, TouchPhase::Stationary, {0, 0}, 0.02f},
        {false, {}, 1, TouchPhase::Stationary, {0, 0}, 0.04f},       // nothing fed: still held
        {true, {3, {14, 7}}, 1, TouchPhase::Moved, {4, -3}, 0.06f},  // time since the last change
        {true, {3, {15, 7}}, 1, TouchPhase::Moved, {1, 0}, 0.02f},
        {true, {3, {15, 9}, true}, 1, TouchPhase::Ended, {0, 2}, 0.02f},
        {false, {}, 0, TouchPhase::Began, {}, 0},
        {true, {3, {1, 1}}, 1, TouchPhase::Began, {0, 0}, 0.02f},  // same id again: a new touch
        {true, {3, {1, 1}, false, true}, 1, TouchPhase::Canceled, {0, 0}, 0.02f},
        {true, {}, 0, TouchPhase::Began, {}, 0},
    };
    int i = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(i++));
        if (r.feed) Frame(r.finger.id || r.count ? Fingers({r.finger}) : InputFrame{});
        else engine.Step(0.02f);
        ASSERT_EQ(Input::touchCount(), r.count);
        if (!r.count) continue;
        const Touch& t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, r.phase);
        EXPECT_EQ(t.deltaPosition, r.delta);
        EXPECT_NEAR(t.deltaTime, r.deltaTime, 1e-5f);
    }
}

TEST_F(InputFixture, SeveralFingersAndOddFrames) {
    Frame(Fingers({{1, {0, 0}}, {2, {50, 50}}}));
    ASSERT_EQ(Input::touchCount(), 2);

    // Finger 2 vanishes without a lift, finger 5 arrives; the order of
    // first appearance holds.
    Frame(Fingers({{5, {9, 9}}, {1, {0, 0}}}));
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);

    // A tap shorter than a frame: begins now, ends next frame.
    Frame(Fingers({{1, {0, 0}}, {5, {9, 9}}, {7, {3, 3}, true}}));
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);
    engine.Step(0.02f);
    EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Ended);

    // Duplicate ids keep the last entry; non-finite positions are dropped.
    Frame(Fingers({{1, {4, 4}}, {1, {6, 6}}, {9, {NAN, 1}}}));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(6, 6));

    // Out-of-range index: a log line and a harmless default, not a crash.
    EXPECT_EQ(Input::GetTouch(99).fingerId, 0);
}

TEST_F(InputFixture, FeedingTwiceKeepsLiftsAndText) {
    Frame(Fingers({{1, {0, 0}}}));
    InputFrame a = Fingers({{1, {2, 0}, true}});
    a.text = "ab";
    InputFrame b;
    b.text = "c";
    Input::Feed(a);
    Input::Feed(b);
    engine.Step(0.02f);
    EXPECT_EQ(Input::inputString(), "abc");
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(2, 0));
    engine.Step(0.02f);
    EXPECT_EQ(Input::inputString(), "");  // text is for one frame only
}

TEST_F(InputFixture, KeyEdges) {
    auto keys = [](std::vector<int> k) {
        InputFrame f;
        f.keysHeld = std::move(k);
        return f;
    };
    Frame(keys({'a'}));
    EXPECT_TRUE(Input::GetKey('a'));
    EXPECT_TRUE(Input::GetKeyDown('a'));
    EXPECT_FALSE(Input::GetKeyUp('a'));
    engine.Step(0.02f);  // still held, no new edge
    EXPECT_TRUE(Input::GetKey('a'));
    EXPECT_FALSE(Input::GetKeyDown('a'));
    Frame(keys({'a', kKeyReturn}));
    EXPECT_FALSE(Input::GetKeyDown('a'));
    EXPECT_TRUE(Input::GetKeyDown(kKeyReturn));
    Frame(keys({kKeyReturn}));
    EXPECT_FALSE(Input::GetKey('a'));
    EXPECT_TRUE(Input::GetKeyUp('a'));
    Frame(keys({kKeyReturn}));
    EXPECT_FALSE(Input::GetKeyUp('a'));
}

TEST_F(InputFixture, AxesVirtualOverrideAndQuit) {
    InputFrame f;
    f.axes = {{"Horizontal", 0.5f}, {"Mouse X", NAN}};
    Frame(f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Nope"), 0.0f);

    Input::SetVirtualAxis("Horizontal", -1.0f);
    Input::SetVirtualAxis("TouchPad1", 3.0f);
    engine.Step(0.02f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("TouchPad1"), 3.0f);
    Input::ClearVirtualAxis("Horizontal");
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);  // the source's value again

    InputFrame q;
    q.quit = true;
    q.screenWidth = 800;
    q.screenHeight = 600;
    Frame(q);
    EXPECT_TRUE(Input::quitRequested());
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace engine
