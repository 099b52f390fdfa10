// The walking hands: reaching, taking, dropping, putting back, the weight
// fades and the IK pass, driven through the pick button where a player would.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "src/common/Layers.h"
#include "src/interaction/Chef.h"
#include "src/interaction/GeneralMethods.h"
#include "src/interaction/platform/ArmsRig.h"
#include "tests/src/interaction/HandsScene.h"
#include "tests/support/TraceReader.h"

namespace salon::testing {
namespace {

using engine::Vec3;

class Hands : public HandsScene {};

// Follows one pick from start to end: the press arms the object and starts the reach, the touch
// parents it to the hand's collider, and the fading weight brings the hand home with it.
TEST_F(Hands, PickButtonReachesTakesAndSettlesTheObjectInTheHand) {
    Build();
    int picked = 0;
    scissors->OnPicked.AddListener([&] { ++picked; });
    // Taken before the press, so the travel below is measured from a fixed point and not from a
    // pose that moves.
    const Vec3 hold = player.rig->RightHoldPose->position();
    Step(2);
    ASSERT_TRUE(RightButtonShown()) << "the pointer offers the scissors";
    EXPECT_EQ(player.rightLabel->text, "Scissors");

    ASSERT_TRUE(PressRightPick());
    // This and the next two checks run before the object is taken: the sprite, the arming flag and
    // the animator bool all change on the press itself.
    EXPECT_EQ(player.rightPointer->PickBtnImg->sprite, player.dropSprite) << "an empty hand's press shows drop next";
    EXPECT_TRUE(scissors->RightGoingToPick);
    EXPECT_TRUE(player.animator->GetBool("Grab"));

    // The hand bone travels toward the object, carrying the collider below it.
    float farthest = 0.0f;
    float peakWeight = 0.0f;
    // The condition also does the sampling. It records the greatest distance and weight on the
    // way, since both may already be falling by the time the hand counts as full.
    ASSERT_TRUE(StepUntil(
        [&] {
            farthest = std::fmax(farthest, Vec3::Distance(player.rig->RightHand->position(), hold));
            peakWeight = std::fmax(peakWeight, hands().rightHandPWeight);
            return hands().rightHandOccupied;
        },
        6.0f));
    EXPECT_GT(farthest, 0.25f);
    EXPECT_GT(peakWeight, 0.3f);
    EXPECT_TRUE(scissors->Picked);
    EXPECT_EQ(picked, 1);
    // The parent is the collider's transform, not the hand bone, so the object follows the bone
    // through the collider.
    EXPECT_EQ(scissors->transform().parent(), player.rig->RightHandCollider.get());
    EXPECT_EQ(scissors->gameObject().tag(), "Picked");
    EXPECT_EQ(scissors->gameObject().layer(), Layers::kCamera2);
    EXPECT_EQ(hands().curPicked.get(), scissors);
    EXPECT_TRUE(TracedWith("pick", {{"hand", "right"}, {"object", "Scissors"}}));

    // The weight fades back, so the hand returns to its hold pose holding it.
    ASSERT_TRUE(StepUntil([&] { return hands().rightHandPWeight < 0.02f; }, 6.0f));
    StepSeconds(1.0f);
    EXPECT_LT(Vec3::Distance(player.rig->RightHand->position(), player.rig->RightHoldPose->position()), 0.05f);
    EXPECT_LT(Vec3::Distance(scissors->transform().position(), player.rig->rightInHand[0]->position()), 0.011f);
    EXPECT_FALSE(RightButtonShown()) << "a full hand aimed at a pickable is offered nothing";
    // Every collected log line becomes a failure, so an ordinary pick has to run without logging
    // anything.
    for (const std::string& line : logLines()) ADD_FAILURE() << "unexpected log line: " << line;
}

TEST_F(Hands, DropFallsOntoTheSurfaceAndThePickableCanBeTakenAgain) {
    Build();
    ASSERT_TRUE(PickScissors());
    StepSeconds(2.0f);
    Look(40.0f);  // down at the counter
    Step(2);
    ASSERT_TRUE(RightButtonShown());
    // For a surface the label shows the tag, here "Dropable" and not "Counter"; for a pickable it
    // shows the object's name.
    EXPECT_EQ(player.rightLabel->text, "Dropable");
    // Copied before the press because the hand's goal is derived from it. The counter top is at
    // 0.85 + 0.05 = 0.9, so a hit there sends the hand to y 1.1, 0.2 above the surface.
    const Vec3 aimed = player.rightPointer->getHit().point;
    ASSERT_TRUE(PressRightPick());
    EXPECT_EQ(player.rightPointer->PickBtnImg->sprite, player.pickSprite) << "a full hand's press shows pick next";
    EXPECT_NEAR(hands().rPos.y, aimed.y + 0.2f, 1e-4f);

    ASSERT_TRUE(StepUntil([&] { return !hands().rightHandOccupied; }, 4.0f));
    EXPECT_EQ(hands().curPicked.get(), nullptr);
    EXPECT_FALSE(player.animator->GetBool("Grab"));
    // The parent is the rack again although the object comes down on the counter: dropping
    // restores the hierarchy, not the place.
    EXPECT_EQ(scissors->transform().parent(), &rack->transform()) << "re-parented where it lay";
    EXPECT_EQ(scissors->gameObject().tag(), "Pickable");
    EXPECT_EQ(scissors->gameObject().layer(), Layers::kDefault);
    EXPECT_NE(scissors->gameObject().GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(TracedWith("drop", {{"how", "dropped"}}));

    // The body added by the drop lasts about five seconds; the wait goes just past that.
    StepSeconds(5.5f);
    EXPECT_EQ(scissors->gameObject().GetComponent<engine::Rigidbody>(), nullptr) << "the temporary body is gone";
    const Vec3 rest = scissors->transform().position();
    // 0.9 is the counter top and 0.025 is half the height of the scissors' solid box, so the
    // centre rests at 0.925.
    EXPECT_NEAR(rest.y, 0.9f + 0.025f, 0.03f) << "came to rest on the counter top";
    StepSeconds(1.0f);
    EXPECT_LT(Vec3::Distance(scissors->transform().position(), rest), 1e-4f) << "and stays there";

    // Aimed at again, it is offered and taken as before.
    Step(2);
    ASSERT_TRUE(RightButtonShown());
    EXPECT_EQ(player.rightLabel->text, "Scissors");
    ASSERT_TRUE(PressRightPick());
    EXPECT_TRUE(StepUntil([&] { return hands().rightHandOccupied; }, 6.0f));
}

TEST_F(Hands, PickWithinFiveSecondsOfADropRemovesTheTemporaryBodyFirst) {
    Build();
    ASSERT_TRUE(PickScissors());
    StepSeconds(1.5f);
    // This call goes to the object directly and not through the hands controller, which is why the
    // test clears the controller's record of the full hand itself a few lines below.
    scissors->DropMe();  // drops at once, in front of the hand
    ASSERT_NE(scissors->gameObject().GetComponent<engine::Rigidbody>(), nullptr);
    scissors->transform().SetPosition({0.0f, 1.6f, 1.1f});  // caught, say, by the rack again
    // Without this the body would pull the scissors off the rack before the hand arrives.
    scissors->gameObject().GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    hands().rightHandOccupied = false;
    hands().curPicked = nullptr;
    Step(2);
    ASSERT_TRUE(PressRightPick());
    ASSERT_TRUE(StepUntil([&] { return scissors->Picked; }, 6.0f));
    // One more frame before looking, so a removal that completes only at the end of a frame has
    // taken effect.
    Step();
    EXPECT_EQ(scissors->gameObject().GetComponent<engine::Rigidbody>(), nullptr);
    // A body still attached would move the object on its own during these two seconds.
    StepSeconds(2.0f);
    EXPECT_EQ(scissors->transform().parent(), player.rig->RightHandCollider.get()) << "no body pulls it away";
}

TEST_F(Hands, PutBackRestoresThePoseAtOnceWithoutTouchingWeightsOrAWaitingPick) {
    Build();
    int picked = 0, dropped = 0;
    scissors->OnPicked.AddListener([&] { ++picked; });
    scissors->OnDropped.AddListener([&] { ++dropped; });
    // The pose is recorded relative to the rack, the parent the scissors must come back to.
    const Vec3 local = scissors->transform().localPosition();
    const engine::Quat localRot = scissors->transform().localRotation();
    ASSERT_TRUE(PickScissors());
    StepSeconds(3.0f);

    // By now the fade after the pick has ended, so 0.4 is a value that only the put-back could
    // disturb.
    hands().rightHandPWeight = 0.4f;
    hands().DropRightHandObjectBackToPosition();
    // There is no step between the call and these checks: the put-back must be complete when it
    // returns.
    EXPECT_FALSE(hands().rightHandOccupied);
    EXPECT_EQ(hands().curPicked.get(), nullptr);
    EXPECT_FLOAT_EQ(hands().rightHandPWeight, 0.4f);
    EXPECT_EQ(scissors->transform().parent(), &rack->transform());
    EXPECT_LT(Vec3::Distance(scissors->transform().localPosition(), local), 1e-5f);
    EXPECT_LT(engine::Quat::Angle(scissors->transform().localRotation(), localRot), 0.01f);
    EXPECT_EQ(scissors->gameObject().tag(), "Pickable");
    EXPECT_EQ(scissors->gameObject().GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(dropped, 1);
    EXPECT_TRUE(TracedWith("drop", {{"how", "put back"}}));
}

// The first pick is kept from finishing by switching off the hand's collider, then its object is
// destroyed, and a second pick has to end both. The count of live sequences shows whether anything
// was left behind.
TEST_F(Hands, APickThatNeverReachesWaitsAndASecondPickOverlapsWithoutLeaking) {
    Build();
    // Counted before the first press, so the final comparison covers both picks with all their
    // fades and settles.
    const size_t baseline = engine.liveSequenceCount();
    Pickable* jar = nullptr;
    engine.Build([&] { jar = MakePickable("Jar", nullptr, {0.3f, 1.3f, 0.9f}); });
    // Without its collider the hand cannot touch anything.
    player.rig->RightHandCollider->gameObject().SetActive(false);
    Step(2);
    ASSERT_TRUE(PressRightPick());
    StepSeconds(5.0f);
    EXPECT_TRUE(scissors->RightGoingToPick);
    EXPECT_FALSE(scissors->Picked);
    EXPECT_NEAR(hands().rightHandPWeight, 1.0f, 0.011f) << "the weight waits at 1";

    // Put-back neither lowers the weight nor ends the waiting pick.
    hands().DropRightHandObjectBackToPosition();
    StepSeconds(1.0f);
    EXPECT_NEAR(hands().rightHandPWeight, 1.0f, 0.011f);

    // The object being reached for goes away while the pick waits.
    engine::Destroy(&scissors->gameObject());
    // The waiting reach has to keep running with its target gone. From here on the scissors
    // pointer is dangling and must not be used.
    StepSeconds(0.5f);

    // A second pick is not refused; once the hand is full both picks end.
    player.rig->RightHandCollider->gameObject().SetActive(true);
    // The controller has to leave the camera alone, or the turn towards the jar would not last.
    player.controller->holdCamera = true;
    camera().LookAt(jar->transform().position());
    Step(2);
    // Makes sure the press below is meant for the jar; a wrong aim would make the rest of the test
    // meaningless.
    ASSERT_EQ(player.rightLabel->text, "Jar");
    ASSERT_TRUE(PressRightPick());
    ASSERT_TRUE(StepUntil([&] { return hands().rightHandOccupied; }, 6.0f));
    EXPECT_EQ(hands().curPicked.get(), jar);
    ASSERT_TRUE(StepUntil([&] { return hands().rightHandPWeight < 0.02f; }, 6.0f));
    StepSeconds(3.0f);
    EXPECT_EQ(engine.liveSequenceCount(), baseline) << "no reach, fade, lean or settle is left running";
}

// A press on a second object must clear the first one's arming flag, because an armed object is
// taken as soon as the hand touches it.
TEST_F(Hands, AReachGivenUpForAnotherObjectIsDisarmed) {
    Build();
    Pickable* jar = nullptr;
    engine.Build([&] { jar = MakePickable("Jar", nullptr, {0.3f, 1.3f, 0.9f}); });
    // With the collider off the first reach cannot complete, so it is still open when the second
    // press comes.
    player.rig->RightHandCollider->gameObject().SetActive(false);
    Step(2);
    ASSERT_TRUE(PressRightPick());
    StepSeconds(0.5f);
    player.controller->holdCamera = true;
    camera().LookAt(jar->transform().position());
    Step(2);
    ASSERT_TRUE(PressRightPick());
    EXPECT_FALSE(scissors->RightGoingToPick) << "brushing past the scissors later must not take them";
    EXPECT_TRUE(jar->RightGoingToPick);
    // From here the hand can touch things again, and its way to the jar must not pick up the
    // scissors.
    player.rig->RightHandCollider->gameObject().SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return hands().rightHandOccupied; }, 6.0f));
    StepSeconds(2.0f);
    EXPECT_FALSE(scissors->Picked);
    EXPECT_EQ(scissors->transform().parent(), &rack->transform());
}

TEST_F(Hands, PressesThatCannotMeanAnythingDoNothing) {
    Build();
    ASSERT_TRUE(PickScissors());
    StepSeconds(2.0f);
    // The local position in the hand shows whether a stray press moved the held object, whatever
    // the arm itself does.
    const Vec3 held = scissors->transform().localPosition();
    // A hit with no collider (the aim moved off everything before a hold
    // finished) must not send the full hand to the world origin.
    hands().Pick(engine::RaycastHit{});
    // A second pickable aimed at with a full hand is not taken.
    Pickable* jar = nullptr;
    engine.Build([&] { jar = MakePickable("Jar", nullptr, {0.3f, 1.3f, 0.9f}); });
    Step();
    // The hit is built by hand, so the controller gets it directly, without the pointer and button
    // that would offer nothing to a full hand.
    engine::RaycastHit onJar;
    onJar.collider = jar->gameObject().GetComponent<engine::BoxCollider>();
    onJar.point = jar->transform().position();
    hands().Pick(onJar);
    StepSeconds(2.0f);
    EXPECT_TRUE(hands().rightHandOccupied);
    EXPECT_EQ(hands().curPicked.get(), scissors);
    EXPECT_FALSE(jar->RightGoingToPick);
    EXPECT_LT(Vec3::Distance(scissors->transform().localPosition(), held), 1e-4f);
    // A reach would have raised the weight, so a value near zero shows that none was started.
    EXPECT_LT(hands().rightHandPWeight, 0.02f);

    // An empty hand aimed at something not pickable does nothing either.
    hands().DropRightHandObjectBackToPosition();
    engine::RaycastHit onCounter;
    onCounter.collider = counter->GetComponent<engine::BoxCollider>();
    // Counted after the put-back, so only sequences started by the press itself can change the
    // number.
    const size_t running = engine.liveSequenceCount();
    hands().Pick(onCounter);
    EXPECT_EQ(engine.liveSequenceCount(), running);
}

TEST_F(Hands, LeanOnlyForFarObjectsAndOverlappingLeansReturnToRest) {
    struct Case {
        const char* name;
        float bentRange;
        bool leans;
    };
    // The scissors lie 1.1 ahead of the origin: a range of 0.9 is exceeded and the rig leans,
    // while 3.0 is not and it stays still.
    for (const Case& c : {Case{"far enough", 0.9f, true}, Case{"closer than the bent range", 3.0f, false}}) {
        SCOPED_TRACE(c.name);
        Build();
        hands().rightHandBentRange = c.bentRange;
        const Vec3 rest = player.arms->transform().localPosition();
        float moved = 0.0f;
        Step(2);
        ASSERT_TRUE(PressRightPick());
        // The largest offset is kept while stepping, because the rig may be on its way back when
        // the object is taken.
        ASSERT_TRUE(StepUntil(
            [&] {
                moved = std::fmax(moved, Vec3::Distance(player.arms->transform().localPosition(), rest));
                return hands().rightHandOccupied;
            },
            6.0f));
        EXPECT_EQ(moved > 0.01f, c.leans) << moved;
        StepSeconds(4.0f);
        EXPECT_LT(Vec3::Distance(player.arms->transform().localPosition(), rest), 1e-5f);
        // The next round builds a new player and new props and overwrites these pointers, so the
        // old scene is removed first. The scissors go with the rack, their parent.
        engine.Destroy(player.body.get());
        engine.Destroy(player.hud ? &player.hud->gameObject() : nullptr);
        engine.Destroy(rack);
        engine.Destroy(counter);
        Step();
    }

    // Two leans at once (both hands) come back to where the rig rested.
    Build();
    const Vec3 rest = player.arms->transform().localPosition();
    engine::GameObject* far = engine.CreateObject("Far");
    far->transform().SetPosition({0.0f, 1.0f, 2.5f});
    hands().StartSequence(hands().LeanForward(false, &far->transform(), 0.3f));
    // Ten frames on, the first lean is still running and the second starts from a rig already
    // moved. Returning to where it started would leave the rig displaced for good.
    Step(10);
    hands().StartSequence(hands().LeanForward(true, &far->transform(), 0.0f));
    StepSeconds(8.0f);
    EXPECT_LT(Vec3::Distance(player.arms->transform().localPosition(), rest), 1e-5f);

    // A lean cut short by hiding the arms leaves the rig at rest too.
    hands().StartSequence(hands().LeanForward(false, &far->transform(), 0.0f));
    Step(20);
    // The rig must really be out of place here, or the check after hiding it would prove nothing.
    ASSERT_GT(Vec3::Distance(player.arms->transform().localPosition(), rest), 0.01f);
    player.arms->SetActive(false);
    // Checked without a step in between: hiding the arms has to restore the pose by itself, since
    // the lean gets no further frame to do it.
    EXPECT_LT(Vec3::Distance(player.arms->transform().localPosition(), rest), 1e-5f);
}

// ---------------------------------------------------------------- weights and IK

TEST_F(Hands, WeightFadesEndWithinTheThresholdWithoutSnapping) {
    Build(false);
    ChefController& c = hands();
    // Zero frame time: the first step cannot move the weight, so it ends.
    engine.SetTimeScale(0.0f);
    Step();
    c.rightHandPWeight = 0.3f;
    c.rightHandPLerp = c.StartSequence(c.LerpRightHandPositionWeight(1.0f, 1.5f, 0.01f));
    // The count includes the fade just started, so one fewer after the step means that this fade
    // has ended.
    const size_t running = engine.liveSequenceCount();
    Step();
    EXPECT_EQ(engine.liveSequenceCount(), running - 1);
    EXPECT_FLOAT_EQ(c.rightHandPWeight, 0.3f);
    engine.SetTimeScale(1.0f);
    Step();

    struct Case {
        const char* name;
        // Pointers to members let one loop drive four fades that differ only in the method called
        // and the weight it moves.
        engine::Sequence (ChefController::*op)(float, float, float);
        float ChefController::*weight;
        float from, to, speed, threshold;
    };
    const Case cases[] = {
        {"right position up", &ChefController::LerpRightHandPositionWeight, &ChefController::rightHandPWeight, 0, 1,
         1.5f, 0.01f},
        {"right rotation down", &ChefController::LerpRightRWeight, &ChefController::rightHandRWeight, 1, 0, 3, 0.1f},
        {"left position up", &ChefController::leftLerpValue, &ChefController::leftHandPWeight, 0.2f, 1, 4, 0.05f},
        {"left rotation up", &ChefController::LerpLeftRWeight, &ChefController::leftHandRWeight, 0, 1, 2, 0.1f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.*k.weight = k.from;
        // The parentheses are required, since a call binds more tightly than the member pointer
        // operator.
        c.StartSequence((c.*k.op)(k.to, k.speed, k.threshold));
        StepSeconds(6.0f);
        // A fade stops once it is within its threshold and leaves the weight there. With a target
        // of 0 and a threshold of 0.1, anything up to 0.1 is a valid end, but exactly 0 is not.
        EXPECT_LE(std::fabs(c.*k.weight - k.to), k.threshold);
        EXPECT_NE(c.*k.weight, k.to) << "never snapped to the target";
    }

    // Values that cannot fade are refused with a message, not spread as NaN.
    c.rightHandPWeight = 0.5f;
    // NaN makes every ordered comparison false, so a fade could not tell from its distance to the
    // target when to stop.
    c.StartSequence(c.LerpRightHandPositionWeight(std::nanf(""), 1.0f, 0.01f));
    Step(5);
    EXPECT_FLOAT_EQ(c.rightHandPWeight, 0.5f);
    EXPECT_TRUE(std::any_of(logLines().begin(), logLines().end(),
                            [](const std::string& l) { return l.find("not usable") != std::string::npos; }));
}

TEST_F(Hands, AStickTargetOnOneHandSuspendsTheFreeReachOfBoth) {
    Build(false);
    ChefController& c = hands();
    engine::GameObject* goal = engine.CreateObject("Goal");
    goal->transform().SetPosition({0.3f, 1.2f, 0.8f});
    c.rightTarget = &goal->transform();
    c.leftTarget = &goal->transform();
    c.rPos = c.lPos = {0.1f, 1.3f, 0.9f};
    // The weights are set directly and no fade is started, so a single step is enough to see the
    // full effect on the bones.
    c.rightHandPWeight = c.leftHandPWeight = 1.0f;
    Step();
    using engine::AvatarIKGoal;
    EXPECT_FLOAT_EQ(player.animator->ikGoal(AvatarIKGoal::RightHand).positionWeight, 1.0f);
    EXPECT_LT(Vec3::Distance(player.rig->RightHand->position(), c.rPos), 1e-4f) << "the bone is placed on the goal";

    engine::GameObject* knob = engine.CreateObject("Knob");
    knob->transform().SetPosition({-0.2f, 1.1f, 0.7f});
    // Only the left hand gets a stick target. The right hand's weight is still 1, yet its goal
    // must drop to 0 and its bone return to the hold pose.
    c.leftStickTarget = &knob->transform();
    c.leftHandRWeight = 0.5f;
    Step();
    EXPECT_FLOAT_EQ(player.animator->ikGoal(AvatarIKGoal::RightHand).positionWeight, 0.0f);
    EXPECT_LT(Vec3::Distance(player.rig->RightHand->position(), player.rig->RightHoldPose->position()), 1e-4f);
    EXPECT_FLOAT_EQ(player.animator->ikGoal(AvatarIKGoal::LeftHand).rotationWeight, 0.5f);
    // The left hand goes to the knob and not to lPos, although its free target is still set.
    EXPECT_LT(Vec3::Distance(player.rig->LeftHand->position(), knob->transform().position()), 1e-4f);
}

// The first number of each call is the weight to reach. The forms that take a transform also pin
// the hand to it; the others only fade.
TEST_F(Hands, ChefOperationsReplaceTheirOwnFadeAndPinTheHand) {
    Build(false);
    engine::GameObject* obj = engine.CreateObject("Action");
    auto* chef = obj->AddComponent<Chef>();
    chef->myController = player.hands;
    engine::GameObject* pin = engine.CreateObject("Pin");
    chef->RightHandPositionIK(&pin->transform(), 1.0f, 1.0f);
    EXPECT_EQ(hands().rightStickTarget.get(), &pin->transform());
    // Replacing a fade stops one sequence and starts another, so the count must be the same after
    // the next call. A fade left running beside the new one would raise it by one.
    const size_t running = engine.liveSequenceCount();
    chef->RightHandPositionIK(0.0f, 1.0f);  // replaces the fade held in `one`
    EXPECT_EQ(engine.liveSequenceCount(), running);
    chef->RightHandRotationIK(&pin->transform(), 1.0f, 2.0f);
    chef->LeftHandPositionIK(1.0f, 2.0f);
    EXPECT_EQ(hands().leftStickTarget.get(), nullptr) << "only the transform forms pin a hand";
    StepSeconds(4.0f);
    EXPECT_NEAR(hands().rightHandRWeight, 1.0f, 0.011f);
    EXPECT_NEAR(hands().leftHandPWeight, 1.0f, 0.011f);
    // The later call asked for 0, so it decides where the weight ends, not the earlier fade
    // towards 1.
    EXPECT_LT(hands().rightHandPWeight, 0.011f);

    // An action whose hands are not wired says so instead of failing silently.
    auto* unwired = engine.CreateObject("Unwired")->AddComponent<Chef>();
    // Here myController is left unset, so the call has no hands to act on and must log that and
    // return.
    unwired->LeftHandRotationIK(1.0f, 1.0f);
    EXPECT_TRUE(std::any_of(logLines().begin(), logLines().end(), [](const std::string& l) {
        return l.find("myController is not set") != std::string::npos;
    }));
}

TEST(GeneralMethodsTest, ComparisonsAndLayerChanges) {
    using engine::Quat;
    // The angles differ by 4 degrees here and by 6 in the next line, either side of the limit of
    // 5.
    EXPECT_TRUE(GeneralMethods::CompareRotation(Quat::Euler(0, 10, 0), Quat::Euler(0, 14, 0), 5.0f));
    EXPECT_FALSE(GeneralMethods::CompareRotation(Quat::Euler(0, 10, 0), Quat::Euler(0, 16, 0), 5.0f));
    // A 3-4-5 triangle puts the points exactly 5 apart, so the limit itself counts as equal. With
    // 4.1 the distance is about 5.08 and the comparison fails.
    EXPECT_TRUE(GeneralMethods::ComparePosition({0, 0, 0}, {0, 3, 4}, 5.0f));
    EXPECT_FALSE(GeneralMethods::ComparePosition({0, 0, 0}, {0, 3, 4.1f}, 5.0f));
    // The limit is inclusive here as well. 1.0, 1.5 and 0.5 are exact in binary, so rounding
    // cannot tip the result.
    EXPECT_TRUE(GeneralMethods::SharpApproximation(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(GeneralMethods::SharpApproximation(1.0f, 1.6f, 0.5f));

    engine::Engine e;
    // The tree has a child, a grandchild and a second branch, so a change that stopped at the
    // first level or followed one branch only would show.
    engine::GameObject* root = e.CreateObject("Root");
    engine::GameObject* mid = e.CreateObject("Mid", &root->transform());
    engine::GameObject* leaf = e.CreateObject("Leaf", &mid->transform());
    engine::GameObject* side = e.CreateObject("Side", &root->transform());
    GeneralMethods::ChangeLayer(*root, "Camera1", true);
    for (auto* o : {root, mid, leaf, side}) EXPECT_EQ(o->layer(), Layers::kCamera1) << o->name();
    GeneralMethods::ChangeLayer(*root, "Default", false);
    EXPECT_EQ(root->layer(), 0);
    // With the last argument false only the root changes; the leaf keeps the layer from the
    // recursive call before.
    EXPECT_EQ(leaf->layer(), Layers::kCamera1);
    GeneralMethods::ChangeLayer(*root, "NoSuchLayer", true);
    EXPECT_EQ(root->layer(), 0);
}

}  // namespace
}  // namespace salon::testing
