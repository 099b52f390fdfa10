// The hair tools under the finger: grabbing, following the head, the cutting
// direction of each tool, and the way back to rest.

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "src/common/Layers.h"
#include "src/common/Tags.h"
#include "src/hair/InstrumentController.h"
#include "src/hair/Razor.h"
#include "src/hair/Scissor.h"
#include "src/hair/Trimmer.h"
#include "tests/src/hair/HairStageTest.h"

namespace salon {
namespace {

using engine::Vec2;
using engine::Vec3;

class ToolTest : public testing::HairStageTest {
protected:
    // A tool counts as cutting as soon as one of its triggering colliders is enabled, so a false
    // result means every one of them is off. Null entries are skipped.
    bool CuttingOn(const Instrument& tool) const {
        for (const auto& c : tool.TriggeringColliders)
            if (c && c->enabled()) return true;
        return false;
    }
};

// Each row takes a tool through the same path: back to rest, grabbed, moved onto the face,
// stroked, checked while still held, then released.
TEST_F(ToolTest, EachToolCutsOnlyInItsDirection) {
    // Pixels per frame at 60 frames per second: 1.5 px is 90 px/s, below the
    // scissors' and razor's 110 px/s; 6 px is 360 px/s.
    struct Case {
        const char* name;
        int tool;  // 0 scissors, 1 razor, 2 trimmer
        Vec2 perFrame;
        bool cuts;
    };
    // Negative y is down the screen. At 60 frames a second 2 px a frame is 120 px/s, just over the
    // 110 limit. The diagonal row moves only 30 px/s downwards, but its full length, about 6.02 px
    // a frame, gives 361 px/s, so it cuts.
    const Case cases[] = {
        {"scissors fast down", 0, {0, -6}, true},
        {"scissors slow down", 0, {0, -1.5f}, false},
        {"scissors just over the speed", 0, {0, -2.0f}, true},
        {"scissors up", 0, {0, 6}, false},
        {"scissors sideways", 0, {6, 0}, false},
        {"scissors diagonal judged by full speed", 0, {6, -0.5f}, true},
        {"razor fast down", 1, {0, -6}, true},
        {"razor slow down", 1, {0, -1.5f}, false},
        {"razor up", 1, {0, 6}, false},
        {"trimmer up", 2, {0, 6}, true},
        {"trimmer sideways", 2, {-6, 0}, true},
        {"trimmer standing still", 2, {0, 0}, true},
        {"trimmer down", 2, {0, -6}, false},
        {"trimmer slow down", 2, {0, -1.5f}, false},
    };
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The casts give the branches one common type; the conditional operator cannot choose
        // between pointers to different tool classes by itself.
        Instrument* tool = c.tool == 0   ? static_cast<Instrument*>(stage.scissor)
                           : c.tool == 1 ? static_cast<Instrument*>(stage.razor)
                                         : static_cast<Instrument*>(stage.trimmer);
        content::ShowOnly(stage, tool);
        Step(130);  // back at rest from the previous case
        Grab(*tool);
        // A failed assertion here leaves the whole test, so the remaining rows do not run.
        ASSERT_TRUE(tool->Using);
        // Over the face first, then the stroke under test.
        MoveTo(ScreenOf(stage.head->transform().position() + Vec3{0, 0.03f, 0.11f}), 10);
        Stroke(c.perFrame, 3);
        // Read before the release, because afterwards no collider may be enabled whatever the
        // stroke was.
        EXPECT_EQ(CuttingOn(*tool), c.cuts);
        // This flag follows the scissors being held, not the direction of the stroke: it is true
        // even in the rows where the scissors do not cut.
        EXPECT_EQ(Global::cut, c.tool == 0);
        Release();
        EXPECT_FALSE(CuttingOn(*tool));
        EXPECT_FALSE(tool->Using);
        EXPECT_FALSE(Global::cut);
    }
}

TEST_F(ToolTest, TheToolHugsTheHeadAndFollowsTheFingerOffIt) {
    content::ShowOnly(stage, stage.scissor);
    Step();
    const Vec3 rest = stage.scissor->transform().localPosition();
    Grab(*stage.scissor);
    MoveTo(ScreenOf(Vec3{0.02f, 0.04f, 0.11f}), 12);
    // The point aimed at lies about 0.119 from the origin. A distance of 0.11 from the head
    // therefore means the tool rests on the surface, not on the point itself.
    const float onHead = Vec3::Distance(stage.scissor->transform().position(), stage.head->transform().position());
    EXPECT_NEAR(onHead, 0.11f, 0.002f);

    // Off the head the tool stays at its depth under the finger.
    MoveTo({780, 580}, 12);
    // The depth is sampled once the finger is already off the head; the next move must then change
    // only where the tool is across the screen.
    const float depth = stage.scissor->transform().localPosition().z;
    MoveTo({700, 560}, 6);
    const Vec3 screen = stage.camera->WorldToScreenPoint(stage.scissor->transform().position());
    EXPECT_NEAR(screen.x, finger.x, 1.0f);
    EXPECT_NEAR(screen.y, finger.y, 1.0f);
    EXPECT_NEAR(stage.scissor->transform().localPosition().z, depth, 1e-3f);

    // Lifted, it glides back to exactly where it rested.
    Release();
    Step(120);
    EXPECT_EQ(stage.scissor->transform().localPosition(), rest);
    EXPECT_EQ(stage.scissor->transform().localRotation(), stage.scissor->startRotation);
}

// The box spans z 0.195 to 0.205, in front of the face point at z 0.11. A tool stopped by it would
// end up about 0.2 from the origin instead of 0.11.
TEST_F(ToolTest, ObjectsCarriedOnCameraTwoNeverBlockTheSurfaceRay) {
    content::ShowOnly(stage, stage.scissor);
    auto* shield = engine.CreateObject("HeldComb");
    shield->SetLayer(Layers::Index(Layers::Camera2));
    shield->transform().SetPosition({0, 0.04f, 0.2f});
    // Over the face, clear of where the tools rest.
    shield->AddComponent<engine::BoxCollider>()->SetSize({0.06f, 0.06f, 0.01f});
    Step();
    Grab(*stage.scissor);
    MoveTo(ScreenOf(Vec3{0.0f, 0.04f, 0.11f}), 12);
    EXPECT_NEAR(Vec3::Distance(stage.scissor->transform().position(), Vec3{}), 0.11f, 0.002f);
    Release();
}

TEST_F(ToolTest, ASecondFingerStartsNothingWhileTheFirstHoldsATool) {
    // Everything is hidden first, then two tools are shown side by side so that each finger has
    // one of its own.
    content::ShowOnly(stage, nullptr);
    stage.scissor->gameObject().SetActive(true);
    stage.razor->gameObject().SetActive(true);
    Step();
    Grab(*stage.scissor);
    TouchDown(1, ScreenOf(*stage.razor));
    Step(3);
    EXPECT_TRUE(stage.scissor->Using);
    EXPECT_FALSE(stage.razor->Using);
    TouchUp(1);
    Release();
    EXPECT_FALSE(stage.scissor->Using);
}

TEST_F(ToolTest, ACancelledTouchEndsTheDragLikeALift) {
    content::ShowOnly(stage, stage.trimmer);
    Step();
    Grab(*stage.trimmer);
    Stroke({0, 4}, 3);
    // Cutting has to be under way here, or the checks after the cancel would pass without proving
    // anything.
    ASSERT_TRUE(CuttingOn(*stage.trimmer));
    // The system takes the touch away without an ended phase.
    engine::InputFrame cancel;
    cancel.fingers = {{0, finger, false, true}};
    engine::Input::Feed(cancel);
    engine.Step(frameTime);
    engine::Input::Feed(engine::InputFrame{});
    engine.Step(frameTime);
    EXPECT_FALSE(stage.trimmer->Using);
    EXPECT_FALSE(CuttingOn(*stage.trimmer));
    Release();
}

TEST_F(ToolTest, AnInstrumentColliderWithoutAToolFallsBackToTheLastTool) {
    content::ShowOnly(stage, stage.scissor);
    auto* stray = engine.CreateObject("StrayHandle");
    stray->SetTag(Tags::Instrument);
    stray->transform().SetParent(&stage.camera->transform(), false);
    stray->transform().SetLocalPosition({0.0f, 0.1f, 0.25f});
    stray->AddComponent<engine::BoxCollider>()->SetSize({0.03f, 0.03f, 0.01f});
    Step();
    // The handle is a child of the camera, so this screen position stays valid for both touches
    // below.
    const Vec2 strayAt = ScreenOf(stray->transform().position());

    // No tool touched yet: logged, nothing starts.
    TouchDown(0, strayAt);
    Step();
    EXPECT_TRUE(std::any_of(logLines().begin(), logLines().end(), [](const std::string& l) {
        return l.find("Instrument is not properly configured") != std::string::npos;
    }));
    EXPECT_FALSE(stage.scissor->Using);
    Release();

    Grab(*stage.scissor);
    Release();
    // The scissors get time to glide back, so the next touch finds them at rest and not in use.
    Step(130);
    TouchDown(0, strayAt);
    Step();
    EXPECT_TRUE(stage.scissor->Using);
    Release();
}

TEST_F(ToolTest, TheTrimmerTurnsTowardsTheSurfaceItRunsOver) {
    content::ShowOnly(stage, stage.trimmer);
    Step();
    Grab(*stage.trimmer);
    MoveTo(ScreenOf(Vec3{0.05f, 0.0f, 0.1f}), 10);
    // A stroke of zero length holds the finger still for 60 frames, which gives the turn a second
    // to settle.
    Stroke({0, 0}, 60);
    // The head is treated as a sphere about the origin, so the normalised position is the outward
    // surface normal under the tool.
    const Vec3 normal = stage.trimmer->transform().position().normalized();
    EXPECT_LT(Vec3::Angle(stage.trimmer->transform().forward(), normal), 5.0f);
    Release();
}

}  // namespace
}  // namespace salon
