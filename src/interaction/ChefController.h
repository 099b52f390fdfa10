#pragma once
// The player's two first-person arms in walking mode. A pick request from a
// pointer becomes a visible reach: the hand's IK weight rises toward the
// object, the rig leans in, the grab pose is set, and once the object has
// settled in the hand the weight falls back so the hand returns to its hold
// pose carrying it. The same controller drops what a hand holds onto a
// surface, puts it straight back where it lay, and turns burner knobs.
//
// The component sits on the arms object beside the animator; the hand
// colliders tagged "PickingHand" hang below it (see ArmsRig for the layout
// the in-hand points rely on). Every sequence runs on this object, so hiding
// the arms (barber mode) stops them for good.

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace salon {

class Pickable;

class ChefController : public engine::Component {
public:
    float rightHandPWeight = 0.0f;
    float rightHandRWeight = 0.0f;
    float rightHandRange = 0.0f;
    float rightHandBentRange = 0.0f;
    engine::Ref<engine::Transform> RightHandBone;
    std::vector<engine::Ref<engine::Transform>> InhandObjects;
    bool rightHandOccupied = false;
    float leftHandPWeight = 0.0f;
    float leftHandRWeight = 0.0f;
    float leftHandRange = 0.0f;
    float leftHandBentRange = 0.0f;
    engine::Ref<engine::Transform> LeftHandBone;
    std::vector<engine::Ref<engine::Transform>> leftInhandObjects;
    bool leftHandOccupied = false;
    bool brunerGrabed = false;
    engine::Ref<Pickable> curPicked;
    engine::Ref<Pickable> leftCurPicked;
    engine::Ref<engine::Transform> rightTarget;
    engine::Vec3 rPos;
    engine::Ref<engine::Transform> leftTarget;
    engine::Vec3 lPos;
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::Animator> animator;
    engine::SequenceHandle rightHandPLerp;
    engine::SequenceHandle leftHandPLerp;
    engine::SequenceHandle rightHandRLerp;
    engine::SequenceHandle leftHandRLerp;
    engine::Ref<engine::Transform> rightStickTarget;
    engine::Ref<engine::Transform> leftStickTarget;

    // Pick the aimed object, or drop the held one on the aimed surface.
    void Pick(const engine::RaycastHit& hit);
    void LeftPick(const engine::RaycastHit& hit);
    // Seconds a hand sent to a burner knob keeps reaching before it gives up.
    static constexpr float kBurnerReachLimit = 4.0f;

    // Sends a hand to the burner knob that was hit and turns it.
    void Hearth(const engine::RaycastHit& hit, bool leftHand);
    // Puts what the hand holds back where it lay, at once and without a reach.
    void DropRightHandObjectBackToPosition();
    void DropLeftHandObjectBackToPosition();

    // Weight fades. Start them on this object; they end within the threshold
    // of the target, never snapping to it, or as soon as another fade of the
    // same weight has moved it: the newer fade takes over.
    engine::Sequence LerpRightHandPositionWeight(float target, float speed, float sharpThreshold);
    engine::Sequence LerpRightRWeight(float target, float speed, float sharpThreshold);
    engine::Sequence leftLerpValue(float target, float speed, float sharpThreshold);
    engine::Sequence LerpLeftRWeight(float target, float speed, float sharpThreshold);
    // Leans the rig toward a target and back, unless the target is close or
    // the hand is already full.
    engine::Sequence LeanForward(bool leftHand, engine::Ref<engine::Transform> target, float middleDilay);
    // Moves the rig's local position toward a point, paced by a hand's weight.
    engine::Sequence RightLerpPosition(engine::Vec3 target, float multiplier, float thresh);
    engine::Sequence LeftLerpPosition(engine::Vec3 target, float multiplier, float thresh);

    void Awake() override;
    void OnAnimatorIK(int layerIndex) override;

private:
    engine::Sequence LerpWeight(float ChefController::*weight, float target, float speed, float sharpThreshold);
    engine::Sequence LerpPosition(bool leftHand, engine::Vec3 target, float multiplier, float thresh);
    engine::Sequence PickOrDrop(bool leftHand, engine::RaycastHit hit);
    engine::Sequence BurnerTurn(bool leftHand, engine::RaycastHit hit);
    void PutBack(bool leftHand);
    void SetAnimatorBool(const char* name, bool value);
    void SetAnimatorInt(const char* name, int value);

    // Overlapping leans (two hands, or a pick and a burner) all return to
    // the position the rig had before the first of them began, so the arms
    // never creep away from the camera.
    int leansRunning_ = 0;
    engine::Vec3 leanRest_;
};

}  // namespace salon
