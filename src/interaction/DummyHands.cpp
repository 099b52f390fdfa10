/*
 * Drives the arms' animator in two ways: the pose setters write integer parameters that select a
 * hold, and the IK callback pulls one hand onto its target transform. Both use the same animator
 * reference, which Awake fills from this object only when none was assigned. Without an animator
 * the setters warn once and do nothing, while the IK pass returns silently.
 */
#include "src/interaction/DummyHands.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace salon {

void DummyHands::Awake() {
    if (!anim) anim = gameObject().GetComponent<engine::Animator>();
}

engine::Animator* DummyHands::Arms() {
    engine::Animator* a = anim.get();
    if (!a) engine::Log::WarningOnce("DummyHands on '" + gameObject().name() + "': no animator for the arms");
    return a;
}

void DummyHands::SetRightHandPose(int /*index*/) {
    if (engine::Animator* a = Arms()) a->SetInteger("RightHoldIndex", 2);
}

void DummyHands::SetLeftHandPose(int index) {
    if (engine::Animator* a = Arms()) a->SetInteger("LeftHoldIndex", index);
}

void DummyHands::OnAnimatorIK(int /*layerIndex*/) {
    engine::Animator* a = anim.get();
    if (!a) return;
    using engine::AvatarIKGoal;
    // The right target wins: while it resolves, LeftTarget is not looked at in this pass, so a
    // left-hand hold needs RightTarget to be empty.
    if (engine::Transform* t = RightTarget.get()) {
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, rIKPosWeight);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, rIKRotWeight);
        a->SetIKPosition(AvatarIKGoal::RightHand, t->position());
        a->SetIKRotation(AvatarIKGoal::RightHand, t->rotation());
    } else if (engine::Transform* l = LeftTarget.get()) {
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, lIKPosWeight);
        a->SetIKRotationWeight(AvatarIKGoal::LeftHand, lIKRotWeight);
        a->SetIKPosition(AvatarIKGoal::LeftHand, l->position());
        a->SetIKRotation(AvatarIKGoal::LeftHand, l->rotation());
    }
}

}  // namespace salon
