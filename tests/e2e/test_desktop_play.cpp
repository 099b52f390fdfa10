// The salon played at a desktop: a game controller through the screen's own
// controls, two fingers of a touch screen zooming at the chair, and a window
// sent to the background pausing the play.
#include "engine/audio/AudioListener.h"
#include "engine/platform/Application.h"
#include "engine/ui/TweenPosition.h"
#include "src/hair/CameraMovement.h"
#include "tests/e2e/GamePlaySceneTest.h"

namespace salon::testing {
namespace {

using engine::Vec3;

// std::remainder rounds to the nearest multiple of 360, so the result lies between -180 and 180. A
// turn from yaw 350 to 60 gives a raw difference of -290, which becomes the 70 degrees really
// turned.
float Wrap180(float d) { return std::remainder(d, 360.0f); }

// Plays the real scene with simulated controller axes and keys. An axis or key stays as it was set
// until it is set again, so each test must let go of what it holds; Push and Press do this
// themselves.
class DesktopPlayTest : public GamePlaySceneTest {
protected:
    // The focus flag is static and outlives the scene, and the focus test ends with it false.
    // Restoring it keeps the next test from starting in the background.
    void TearDown() override { engine::Application::SetFocused(true); }
    FirstPersonController& Walker() { return *M().FPSPlayer->GetComponent<FirstPersonController>(); }
    // Pushes a stick for a while, then lets it spring back.
    void Push(const char* axis, float value, float seconds) {
        SetAxis(axis, value);
        StepSeconds(seconds);
        // The two frames after centring let the game read the released stick before the caller
        // measures anything.
        SetAxis(axis, 0);
        Step(2);
    }
    // Down for two frames and up for three, so that two calls in a row count as two separate
    // presses, as pausing and resuming with Start needs.
    void Press(int key) {
        HoldKey(key);
        Step(2);
        HoldKey(key, false);
        Step(3);
    }
};

TEST_F(DesktopPlayTest, TheSticksWalkAndTurnAndATouchBringsTheJoystickBack) {
    StartPlaying();
    if (HasFatalFailure()) return;
    engine::GameObject* joystick = Named(content::ControlNames::Joystick);
    ASSERT_TRUE(joystick->activeInHierarchy());

    const Vec3 from = M().FPSPlayer->transform().position();
    const float yaw = Walker().yaw();
    Push(engine::kAxisPadLeftY, 1.0f, 0.5f);
    EXPECT_GT(Vec3::Distance(M().FPSPlayer->transform().position(), from), 0.4f) << "the left stick walks";
    EXPECT_FALSE(joystick->activeInHierarchy()) << "the on-screen joystick hides while a controller is used";
    EXPECT_NEAR(Walker().yaw(), yaw, 0.01f);

    Push(engine::kAxisPadRightX, 1.0f, 0.5f);
    // Half a second at full deflection should turn about 70 degrees, so roughly 140 a second; 62
    // to 78 passes. The difference is wrapped because the yaw may cross the end of its range on
    // the way.
    EXPECT_NEAR(Wrap180(Walker().yaw() - yaw), 70.0f, 8.0f) << "the right stick turns right at its rate";
    const float pitch = Walker().pitch();
    Push(engine::kAxisPadRightY, 1.0f, 0.2f);
    EXPECT_LT(Walker().pitch(), pitch) << "pushed up, the view looks up";

    // Let go, the walker stands: nothing the controller held stays held.
    const Vec3 still = M().FPSPlayer->transform().position();
    StepSeconds(0.3f);
    EXPECT_LT(Vec3::Distance(M().FPSPlayer->transform().position(), still), 0.01f);

    Tap({900, 420});
    Step(2);
    EXPECT_TRUE(joystick->activeInHierarchy()) << "a touch brings the joystick back";
}

TEST_F(DesktopPlayTest, TheShoulderPicksAFaceButtonConvertsAndStartPauses) {
    StartPlaying();
    if (HasFatalFailure()) return;
    auto* scissors = M().tools[0]->GetComponent<Pickable>();
    const Vec3 at = scissors->transform().position();
    StandAndAim({at.x + 0.7f, 0, at.z}, at);
    engine::GameObject* pick = Named(content::ControlNames::PickRight);
    // The pick button has to be showing before the shoulder is held, since the shoulder stands in
    // for a finger on that button.
    ASSERT_TRUE(StepUntil([&] { return pick->activeInHierarchy(); }, 2.0f));
    // Held as a finger holds the button: the ring fills and picks.
    HoldKey(engine::kKeyPadRightShoulder);
    EXPECT_TRUE(StepUntil([&] { return scissors->Picked && M().chefController->rightHandOccupied; }, 5.0f));
    HoldKey(engine::kKeyPadRightShoulder, false);
    Step(3);

    const engine::Transform& chair = Level()->sittingPositions[0]->transform();
    M().FPSPlayer->transform().SetPosition({chair.position().x, 0, chair.position().z - 0.7f});
    ASSERT_TRUE(StepUntil([&] { return Named(content::ControlNames::ConvertButton)->activeInHierarchy(); }, 2.0f));
    Press(engine::kKeyPadA);
    EXPECT_TRUE(StepUntil([&] { return Converter().curControllerMode == ControllerModes::BarberMode; }, 2.0f));

    Press(engine::kKeyPadStart);
    EXPECT_TRUE(M().PausePenal->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The time scale is 0 here, so resuming must work without any scaled game time passing.
    Press(engine::kKeyPadStart);
    EXPECT_FALSE(M().PausePenal->activeSelf()) << "Start again resumes";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(DesktopPlayTest, AStartsThePlayAndTakesTheResults) {
    Load();
    engine::GameObject* overlay = Named(content::ControlNames::TapToStart);
    ASSERT_TRUE(StepUntil([&] { return overlay->activeInHierarchy(); }, 10.0f));
    // One press may come before the overlay takes taps, so A is repeated, up to 60 presses of five
    // frames each, and stops as soon as the overlay is gone.
    for (int i = 0; i < 60 && overlay->activeSelf(); ++i) Press(engine::kKeyPadA);
    EXPECT_FALSE(overlay->activeSelf()) << "A taps the overlay that waits for a tap";

    // A customer handed in: the results wait for Next.
    Manager& m = M();
    m.LevelEndPanel->SetActive(true);
    m.LEPenalResumeToComplete->gameObject().SetActive(true);
    // Puts the panel's tween straight at its end instead of playing a level through and waiting
    // for the slide.
    m.LEPenalResumeToComplete->Sample(1.0f, true);
    Step(2);
    Press(engine::kKeyPadA);
    EXPECT_FALSE(m.LevelEndPanel->activeInHierarchy());
    // Exactly one toast: a single press of A must not take the results twice.
    EXPECT_EQ(CountTraced("toast", {{"text", "Now Move To Next Customer."}}), 1u);
}

TEST_F(DesktopPlayTest, InBarberModeTheTriggerTakesTheToolAndTheStickDrawsTheStroke) {
    StartPlaying();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(TakeTool(0));
    ASSERT_TRUE(SitDownToCut());
    Instrument* tool = Converter().curInstrument.get();
    ASSERT_NE(tool, nullptr);
    engine::GameObject* finger = Named("PadFinger");
    ASSERT_NE(finger, nullptr);
    EXPECT_FALSE(finger->activeSelf()) << "no finger is drawn before the controller is used";

    // The left stick circles the head.
    const engine::Quat view = engine::Camera::main()->transform().rotation();
    Push(engine::kAxisPadLeftX, 1.0f, 0.5f);
    // The extra half second lets the camera's movement settle after the stick is released, before
    // the angle is compared.
    StepSeconds(0.5f);
    EXPECT_GT(engine::Quat::Angle(engine::Camera::main()->transform().rotation(), view), 20.0f);
    EXPECT_TRUE(finger->activeInHierarchy()) << "the controller's finger shows in barber mode";

    // The trigger takes the resting tool; the right stick carries it down
    // over the head, fast, as a cutting stroke.
    SetAxis(engine::kAxisPadRightTrigger, 1.0f);
    Step(2);
    EXPECT_TRUE(tool->Using) << "the trigger presses the finger onto the tool";
    // Measured after the grip, so the distance checked below comes from the stroke and not from
    // picking the tool up.
    const Vec3 rest = tool->transform().position();
    // The trigger is still held, which is why SetAxis is used here and not Push. Negative Y is
    // down, the opposite of the upward push in the walking test.
    SetAxis(engine::kAxisPadRightY, -1.0f);
    StepSeconds(0.3f);
    EXPECT_GT(Vec3::Distance(tool->transform().position(), rest), 0.02f) << "the tool follows the finger";
    SetAxis(engine::kAxisPadRightY, 0);
    SetAxis(engine::kAxisPadRightTrigger, 0);
    EXPECT_TRUE(StepUntil([&] { return !tool->Using; }, 3.0f)) << "letting go of the trigger lifts the finger";

    Press(engine::kKeyPadB);
    EXPECT_TRUE(StepUntil([&] { return Converter().curControllerMode == ControllerModes::HandsControlMode; }, 2.0f));
    EXPECT_FALSE(finger->activeSelf());
}

TEST_F(DesktopPlayTest, TwoFingersPinchToZoomAtTheChair) {
    StartPlaying();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(TakeTool(0));
    ASSERT_TRUE(SitDownToCut());
    CameraMovement* orbit = engine.FindObjectOfType<CameraMovement>();
    ASSERT_NE(orbit, nullptr);
    // Two fingers on the screen's edges, clear of the tool and the buttons.
    auto pinch = [&](float fromGap, float toGap) {
        const float y = 360;
        // The gap changes evenly over 21 frames around x = 640. From 100 to 700 it grows by 30 a
        // frame: the fingers start at 590 and 690, stand at 440 and 840 when i is 10, and end at
        // 290 and 990.
        for (int i = 0; i <= 20; ++i) {
            const float gap = fromGap + (toGap - fromGap) * static_cast<float>(i) / 20.0f;
            TouchDown(0, {640 - gap * 0.5f, y});
            TouchDown(1, {640 + gap * 0.5f, y});
            Step();
        }
        TouchUp(0);
        TouchUp(1);
        Step(2);
    };
    const float far = orbit->desiredDistance;
    pinch(100, 700);
    const float near = orbit->desiredDistance;
    EXPECT_LT(near, far) << "fingers apart bring the head closer";
    pinch(700, 100);
    // Compared with the near distance only; the second pinch need not bring the view back exactly
    // to where it began.
    EXPECT_GT(orbit->desiredDistance, near) << "fingers together move it away";
}

TEST_F(DesktopPlayTest, LosingFocusPausesARunningLevelBehindThePausePanel) {
    StartPlaying();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(M().PausePenal->activeSelf());
    engine::Application::SetFocused(false);
    // The focus change is acted on as frames run, so the panel is checked only after stepping.
    Step(2);
    EXPECT_TRUE(M().PausePenal->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Coming back leaves the choice to the player: still paused.
    engine::Application::SetFocused(true);
    Step(2);
    EXPECT_TRUE(M().PausePenal->activeSelf());

    // Over the results the play is over: nothing is paused.
    Press(engine::kKeyPadStart);
    // The pause panel must be down before the second half, or the last check could not tell a new
    // pause from the old one.
    ASSERT_FALSE(M().PausePenal->activeSelf());
    M().LevelEndPanel->SetActive(true);
    engine::Application::SetFocused(false);
    Step(2);
    EXPECT_FALSE(M().PausePenal->activeSelf());
}

}  // namespace
}  // namespace salon::testing
