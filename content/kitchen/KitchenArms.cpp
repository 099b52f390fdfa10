/*
 * Builds the egg-cracking and beater clips from keyframes and wires them into the arms' animator.
 * Crack joins the curves of one or both hands into one clip, with events that call the given
 * EggBreak at set times; Buzz makes a short loop around the same rest pose. AddKitchenClips puts
 * in the parameters first, then the states, then the transitions that refer to both by name.
 */
#include "content/kitchen/KitchenArms.h"

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/EventList.h"
#include "src/kitchen/EggBreak.h"

namespace salon::content {

using engine::AnimationClip;
using engine::AnimationClipPtr;
using engine::AnimatorCondition;
using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;
using engine::Vec3;
using engine::Vec3Key;

namespace {

// The hand is out over the bowl before the crack, so the yolk falls in.
constexpr float kCrackLength = 1.5f;
constexpr float kReachAt = 0.15f;
// Used both as a curve key and as an event time, so the yolk appears just as the hand reaches its
// lowest point, 0.66.
constexpr float kCrackAt = 1.2f;

// The crack of one hand on its hold pose: lift, carry over, a tap down with
// a flick of the wrist, and back. The left hand is the mirror image.
void CrackCurves(AnimationClip& clip, bool left) {
    // Mirroring flips x and the roll about z, but not the pitch: at the crack the left hand is at
    // x -0.22 with roll +25, and still pitches by 20.
    const float m = left ? -1.0f : 1.0f;
    const std::string path = left ? "LeftHoldPose" : "RightHoldPose";
    // The first and last keys are the rest pose that Buzz also starts from, so changing state
    // causes no jump. The tap drops from 0.74 to 0.66 within 0.15 s.
    clip.SetPositionCurve(path, {{0.0f, {0.26f * m, 0.7f, 0.0f}},
                                 {0.25f, {0.2f * m, 0.78f, 0.05f}},
                                 {1.05f, {0.2f * m, 0.74f, 0.12f}},
                                 {kCrackAt, {0.22f * m, 0.66f, 0.12f}},
                                 {kCrackLength, {0.26f * m, 0.7f, 0.0f}}});
    clip.SetEulerCurve(
        path,
        {{0.0f, {0, 0, 0}}, {0.9f, {0, 0, -25.0f * m}}, {kCrackAt, {20, 0, -25.0f * m}}, {kCrackLength, {0, 0, 0}}});
}

AnimationClipPtr Crack(const char* name, bool right, bool left, EggBreak& eggs) {
    AnimationClipPtr clip = AnimationClip::Create(name);
    if (right) {
        CrackCurves(*clip, false);
        clip->AddEvent(kReachAt, engine::bind(&eggs, &EggBreak::RightHandEggBreaking), "RightHandEggBreaking");
        clip->AddEvent(kCrackAt, engine::bind(&eggs, &EggBreak::GenerateYolkFromRightHand),
                       "GenerateYolkFromRightHand");
    }
    if (left) {
        CrackCurves(*clip, true);
        clip->AddEvent(kReachAt, engine::bind(&eggs, &EggBreak::LeftHandEggBreaking), "LeftHandEggBreaking");
        clip->AddEvent(kCrackAt, engine::bind(&eggs, &EggBreak::GenerateYolkFromLeftHand), "GenerateYolkFromLeftHand");
    }
    // Matches the last key and the length given to the states, so the hand is back at rest when
    // the clip ends.
    clip->SetLength(kCrackLength);
    return clip;
}

// Both hands tremble a little with the motor.
AnimationClipPtr Buzz() {
    AnimationClipPtr clip = AnimationClip::Create("BeaterBuzz");
    for (bool left : {false, true}) {
        const float m = left ? -1.0f : 1.0f;
        const Vec3 rest{0.26f * m, 0.7f, 0.0f};
        // The first and last keys are equal, so the loop closes without a jerk. The offsets aren't
        // mirrored: both hands shift the same way.
        clip->SetPositionCurve(left ? "LeftHoldPose" : "RightHoldPose", {{0.0f, rest},
                                                                         {0.05f, rest + Vec3{0.004f, 0.003f, 0}},
                                                                         {0.1f, rest + Vec3{-0.003f, -0.002f, 0.002f}},
                                                                         {0.15f, rest + Vec3{0.002f, -0.003f, -0.002f}},
                                                                         {0.2f, rest}});
    }
    clip->wrapMode = engine::WrapMode::Loop;
    return clip;
}

AnimatorCondition When(const char* parameter, bool on = true) {
    return {on ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot, parameter, 0.0f};
}

}  // namespace

void AddKitchenClips(engine::Animator& arms, EggBreak& eggs) {
    for (const char* trigger : {"R_BreakEgg", "L_BreakEgg"})
        if (!arms.HasParameter(trigger)) arms.AddParameter(trigger, AnimatorControllerParameterType::Trigger);
    if (!arms.HasParameter("BeaterRunning")) arms.AddParameter("BeaterRunning", AnimatorControllerParameterType::Bool);

    // KitchenButtons compares the current state with this name and takes other states, Beating
    // included, for a crack under way. Rename it in both places.
    arms.AddState({"Idle", nullptr, 1.0f, true, 1.0f});
    arms.AddState({"R_BreakEgg", Crack("R_BreakEgg", true, false, eggs), kCrackLength, false, 1.0f});
    arms.AddState({"L_BreakEgg", Crack("L_BreakEgg", false, true, eggs), kCrackLength, false, 1.0f});
    arms.AddState({"BothBreakEgg", Crack("BothBreakEgg", true, true, eggs), kCrackLength, false, 1.0f});
    arms.AddState({"Beating", Buzz(), 0.2f, true, 1.0f});
    // Both triggers at once crack both eggs together.
    arms.AddTransition({"", "BothBreakEgg", {When("R_BreakEgg"), When("L_BreakEgg")}});
    // With both triggers set, all three crack transitions match, so the pair's stands ahead of
    // these two.
    arms.AddTransition({"", "R_BreakEgg", {When("R_BreakEgg")}});
    arms.AddTransition({"", "L_BreakEgg", {When("L_BreakEgg")}});
    for (const char* crack : {"R_BreakEgg", "L_BreakEgg", "BothBreakEgg"})
        arms.AddTransition({crack, "Idle", {}, 1.0f});
    // Beating is entered from Idle, so a beater started during a crack buzzes once the hands are
    // back.
    arms.AddTransition({"Idle", "Beating", {When("BeaterRunning")}});
    arms.AddTransition({"Beating", "Idle", {When("BeaterRunning", false)}});
}

}  // namespace salon::content
