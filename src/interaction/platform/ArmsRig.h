#pragma once
// The player's two arms as a small procedural rig, built on the object that
// carries the hands controller and its animator:
//
//   arms object (ChefController, Animator, ArmsRig)
//     RightShoulder / LeftShoulder        where each limb starts
//     RightHoldPose / LeftHoldPose        the animated pose a hand rests in
//     RightHand / LeftHand                hand bones the IK pass places
//       RightHandCollider                 tagged "PickingHand", kinematic body,
//                                         at the bone's own pose
//       RightInHand0 .. RightInHand12     in-hand placement points
//     RightArm / LeftArm                  limb meshes from shoulder to hand
//
// The hand collider sits at the bone's identity pose so that an object
// parented to it and the in-hand points beside it share one frame: the
// settling of an object into the hand compares world positions but moves in
// local ones, and only ends when the two agree.
//
// The animator's IK bones are bound to the hand bones with the hold poses as
// their animated pose, so a hand travels between its hold pose and its goal
// by the IK weight, and everything below it (collider, carried object) goes
// along. Hold poses sit 0.7 above the rig's origin: leaning the rig to 0.7
// below a target brings the resting hands level with it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {
class Transform;
}

namespace salon {

class ArmsRig : public engine::Component {
public:
    // Layout in the arms object's local space (mirrored for the left arm).
    engine::Vec3 shoulder{0.22f, 0.85f, -0.4f};
    engine::Vec3 holdPose{0.26f, 0.7f, 0.0f};
    float handRadius = 0.07f;
    float armThickness = 0.07f;
    int inHandPointCount = 13;
    engine::MaterialPtr skin;

    engine::Ref<engine::Transform> RightShoulder, LeftShoulder;
    engine::Ref<engine::Transform> RightHoldPose, LeftHoldPose;
    engine::Ref<engine::Transform> RightHand, LeftHand;
    engine::Ref<engine::Transform> RightHandCollider, LeftHandCollider;
    std::vector<engine::Ref<engine::Transform>> rightInHand, leftInHand;
    engine::Ref<engine::Transform> RightArm, LeftArm;

    // Builds the rig once and wires the animator and the hands controller
    // beside it. Safe to call again.
    void Build();

    void Awake() override;
    void LateUpdate() override;

private:
    void BuildSide(bool left);
    void AimLimb(engine::Transform* limb, engine::Transform* from, engine::Transform* to);
    bool built_ = false;
};

}  // namespace salon
