// The walking player's own facilities: joystick, swipe pad, first-person
// walking and turning, and a whole pick-and-drop played through the HUD.

#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "src/interaction/platform/ArmsRig.h"
#include "src/interaction/platform/TouchPad.h"
#include "src/interaction/platform/VirtualJoystick.h"
#include "tests/src/interaction/HandsScene.h"
#include "tests/support/TraceReader.h"

namespace salon::testing {
namespace {

using engine::Input;
using engine::Vec2;
using engine::Vec3;

class Walking : public HandsScene {
protected:
    void Floor() {
        engine::GameObject* floor = MakeBox("Floor", {0.0f, -0.05f, 0.0f}, {40.0f, 0.1f, 40.0f});
        (void)floor;
    }
    Vec2 JoystickCentre() const {
        return player.joystick->gameObject().GetComponent<engine::RectTransform>()->screenRect().center();
    }
    Vec3 Feet() const { return player.body->transform().position(); }
};

TEST_F(Walking, TheJoystickDrivesTheWalkingAxesAndLettingGoHandsThemBack) {
    Build(false);
    const Vec2 c = JoystickCentre();
    TouchDown(1, c);
    Step();
    TouchMove(1, c + Vec2{0.0f, 200.0f});  // far past the knob's travel
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-5f);
    TouchMove(1, c + Vec2{40.0f, 0.0f});
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    TouchUp(1);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    SetAxis("Vertical", -0.25f);  // the keyboard is heard again
    Step(2);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.25f);
}

TEST_F(Walking, WalksForwardOverTheFloorAndStopsAtAWall) {
    Build(false);
    Floor();
    MakeBox("Wall", {0.0f, 1.0f, 3.0f}, {4.0f, 2.0f, 0.2f});
    SetAxis("Vertical", 1.0f);
    StepSeconds(1.0f);
    // Walk speed, less the moment it takes to gather it.
    EXPECT_NEAR(Feet().z, 2.0f * (1.0f - 1.0f / player.controller->acceleration), 0.1f) << "about walk speed";
    EXPECT_NEAR(Feet().y, 0.0f, 1e-3f);
    StepSeconds(3.0f);
    EXPECT_LT(Feet().z, 2.9f - 0.3f + 0.02f) << "kept a radius from the wall";
    EXPECT_GT(Feet().z, 2.5f);
    // Pushing into the wall at an angle slides along it.
    SetAxis("Horizontal", 1.0f);
    const float x = Feet().x;
    StepSeconds(0.5f);
    EXPECT_GT(Feet().x - x, 0.3f);
    EXPECT_LT(Feet().z, 2.62f);
    // Off the edge of the floor it falls, and lands on the ground below.
    SetAxis("Vertical", 0.0f);
    MakeBox("Ground", {0.0f, -3.0f, 0.0f}, {200.0f, 0.1f, 200.0f});
    StepSeconds(12.0f);
    EXPECT_NEAR(Feet().y, -2.95f, 1e-3f);
}

// A push on the stick gathers speed over a few frames, and letting go
// brakes to a stop a few centimetres on instead of stopping dead.
TEST_F(Walking, GathersSpeedAndBrakesToAStop) {
    Build(false);
    Floor();
    SetAxis("Vertical", 1.0f);
    Step();
    const float first = Feet().z;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 2.0f / 60.0f * 0.5f) << "the first frame is slower than the walk";
    StepSeconds(1.0f);
    SetAxis("Vertical", 0.0f);
    const float released = Feet().z;
    StepSeconds(1.0f);
    const float rest = Feet().z;
    EXPECT_GT(rest - released, 0.05f) << "it brakes rather than stopping dead";
    EXPECT_LT(rest - released, 0.2f) << "and comes to rest soon";
    StepSeconds(0.5f);
    EXPECT_NEAR(Feet().z, rest, 1e-4f);
}

TEST_F(Walking, TheSwipePadTurnsTheViewUnlessTheCameraIsHeld) {
    Build(false);
    const float yaw = player.controller->yaw();
    Drag({600, 300}, {700, 260}, 10);
    Step();
    EXPECT_NEAR(player.controller->yaw(), yaw + 100.0f * player.controller->lookSpeed, 0.01f);
    EXPECT_NEAR(player.controller->pitch(), 40.0f * player.controller->lookSpeed, 0.01f) << "dragging down looks down";
    EXPECT_EQ(Input::GetAxis("TouchPad1"), 0.0f) << "released";

    player.controller->holdCamera = true;
    const engine::Quat held = camera().rotation();
    Drag({600, 300}, {700, 300}, 10);
    EXPECT_LT(engine::Quat::Angle(camera().rotation(), held), 1e-3f);
    player.controller->SetRotation(engine::Quat::Euler(10.0f, -90.0f, 5.0f));
    EXPECT_NEAR(player.controller->yaw(), 270.0f, 1e-3f);
    EXPECT_NEAR(player.body->transform().eulerAngles().x, 0.0f, 1e-3f) << "only the heading is kept";
}

TEST_F(Walking, APlayerWalksToTheRackPicksTheScissorsAndDropsThemOnTheCounter) {
    Build(false);
    Floor();
    engine.Build([&] {
        rack = engine.CreateObject("Rack");
        rack->transform().SetPosition({0.0f, 1.6f, 3.1f});
        scissors = MakePickable("Scissors", &rack->transform(), {}, 90.0f);
        counter = MakeBox("Counter", {-0.8f, 0.85f, 1.7f}, {0.8f, 0.1f, 1.2f});
        counter->SetTag(Tags::Dropable);
    });
    // Walk up to the rack with the stick.
    const Vec2 c = JoystickCentre();
    TouchDown(1, c);
    Step();
    TouchMove(1, c + Vec2{0.0f, 80.0f});
    ASSERT_TRUE(StepUntil([&] { return RightButtonShown(); }, 3.0f)) << "the scissors come into reach";
    TouchUp(1);
    Step();
    ASSERT_TRUE(PressRightPick());
    ASSERT_TRUE(StepUntil([&] { return hands().rightHandOccupied; }, 6.0f));
    StepSeconds(2.0f);

    // Turn left toward the counter and look down at it with the swipe pad.
    const float perPixel = player.controller->lookSpeed;
    Drag({600, 400}, {600.0f - 90.0f / perPixel / 4.0f, 400}, 20, 2);
    Drag({600, 400}, {600.0f - 90.0f / perPixel / 4.0f, 400}, 20, 2);
    Drag({600, 400}, {600.0f - 90.0f / perPixel / 4.0f, 400}, 20, 2);
    Drag({600, 400}, {600.0f - 90.0f / perPixel / 4.0f, 400}, 20, 2);
    Drag({600, 400}, {600, 400.0f - 45.0f / perPixel}, 20, 2);
    ASSERT_TRUE(StepUntil([&] { return RightButtonShown(); }, 1.0f)) << "aimed at the counter";
    ASSERT_EQ(player.rightLabel->text, "Dropable");
    ASSERT_TRUE(PressRightPick());
    ASSERT_TRUE(StepUntil([&] { return !hands().rightHandOccupied; }, 4.0f));
    StepSeconds(3.0f);
    const Vec3 p = scissors->transform().position();
    EXPECT_NEAR(p.y, 0.925f, 0.03f) << "lies on the counter";
    EXPECT_LT(std::fabs(p.x + 0.8f), 0.4f);
    EXPECT_TRUE(TracedWith("drop", {{"object", "Scissors"}}));
}

}  // namespace
}  // namespace salon::testing
