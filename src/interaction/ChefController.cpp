#include "src/interaction/ChefController.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "src/common/Tags.h"
#include "src/interaction/BurnerKnob.h"
#include "src/interaction/Pickable.h"
#include "src/interaction/WatchedSequence.h"

namespace salon {

using engine::Ref;
using engine::Sequence;
using engine::SequenceHandle;
using engine::Transform;
using engine::Vec3;

namespace {

bool Finite(float a, float b, float c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void ChefController::Awake() {
    Tags::Register();
    animator = gameObject().GetComponent<engine::Animator>();
    mainCam = engine::Camera::main();
}

void ChefController::SetAnimatorBool(const char* name, bool value) {
    if (engine::Animator* a = animator.get()) a->SetBool(name, value);
}

void ChefController::SetAnimatorInt(const char* name, int value) {
    if (engine::Animator* a = animator.get()) a->SetInteger(name, value);
}

// ---------------------------------------------------------------- requests

void ChefController::Pick(const engine::RaycastHit& hit) { StartSequence(PickOrDrop(false, hit)); }

void ChefController::LeftPick(const engine::RaycastHit& hit) { StartSequence(PickOrDrop(true, hit)); }

void ChefController::Hearth(const engine::RaycastHit& hit, bool leftHand) { StartSequence(BurnerTurn(leftHand, hit)); }

void ChefController::DropRightHandObjectBackToPosition() { PutBack(false); }

void ChefController::DropLeftHandObjectBackToPosition() { PutBack(true); }

void ChefController::PutBack(bool leftHand) {
    SetAnimatorBool(leftHand ? "L_Grab" : "Grab", false);
    Ref<Pickable>& picked = leftHand ? leftCurPicked : curPicked;
    if (Pickable* p = picked.get()) p->ResetToOrignalPosition();
    picked = nullptr;
    (leftHand ? leftHandOccupied : rightHandOccupied) = false;
}

// ---------------------------------------------------------------- weights

Sequence ChefController::LerpRightHandPositionWeight(float target, float speed, float sharpThreshold) {
    return LerpWeight(&ChefController::rightHandPWeight, target, speed, sharpThreshold);
}

Sequence ChefController::LerpRightRWeight(float target, float speed, float sharpThreshold) {
    return LerpWeight(&ChefController::rightHandRWeight, target, speed, sharpThreshold);
}

Sequence ChefController::leftLerpValue(float target, float speed, float sharpThreshold) {
    return LerpWeight(&ChefController::leftHandPWeight, target, speed, sharpThreshold);
}

Sequence ChefController::LerpLeftRWeight(float target, float speed, float sharpThreshold) {
    return LerpWeight(&ChefController::leftHandRWeight, target, speed, sharpThreshold);
}

Sequence ChefController::LerpWeight(float ChefController::*weight, float target, float speed, float sharpThreshold) {
    // The sequence may be started on another object than this one, so the
    // controller is reached through a handle after every wait.
    Ref<ChefController> self(this);
    if (!Finite(target, speed, sharpThreshold)) {
        engine::Log::Error("ChefController: weight fade to " + std::to_string(target) + " at speed " +
                           std::to_string(speed) + " is not usable; the weight is left as it is");
        co_return;
    }
    const float start = this->*weight;
    for (;;) {
        ChefController* c = self.get();
        if (!c) co_return;
        float& w = c->*weight;
        if (std::fabs(w - target) <= sharpThreshold) co_return;
        const float dt = engine::Time::deltaTime();
        const float before = w;
        w = engine::Lerp(w, target, speed * dt);
        // At float resolution a step can stop moving the weight short of a
        // threshold of zero; that is as close as it gets.
        if (dt > 0.0f && w == before) co_return;
        const float written = w;
        co_await engine::NextFrame();
        c = self.get();
        if (!c || c->*weight == start) co_return;
        // Someone else has moved the weight since this step: a newer blend
        // of it has taken over. Carrying on would pull against it for good,
        // neither reaching its end, and leave the hand hanging between.
        if (c->*weight != written) co_return;
    }
}

// ---------------------------------------------------------------- rig lean

Sequence ChefController::RightLerpPosition(Vec3 target, float multiplier, float thresh) {
    return LerpPosition(false, target, multiplier, thresh);
}

Sequence ChefController::LeftLerpPosition(Vec3 target, float multiplier, float thresh) {
    return LerpPosition(true, target, multiplier, thresh);
}

Sequence ChefController::LerpPosition(bool leftHand, Vec3 target, float multiplier, float thresh) {
    Ref<ChefController> self(this);
    if (!Finite(target) || !std::isfinite(multiplier) || !std::isfinite(thresh)) {
        engine::Log::Error("ChefController: rig move with a non-finite target or pace; the rig stays put");
        co_return;
    }
    // A negative threshold could never be met once the rig sits on the target.
    thresh = std::fmax(thresh, 0.0f);
    for (;;) {
        ChefController* c = self.get();
        if (!c) co_return;
        Transform& t = c->transform();
        if (Vec3::Distance(t.localPosition(), target) <= thresh) co_return;
        const float weight = leftHand ? c->leftHandPWeight : c->rightHandPWeight;
        const float step = multiplier * engine::Time::deltaTime() * std::fmax(weight, 0.1f);
        t.SetLocalPosition(Vec3::MoveTowards(t.localPosition(), target, step));
        co_await engine::NextFrame();
    }
}

Sequence ChefController::LeanForward(bool leftHand, Ref<Transform> target, float middleDilay) {
    Ref<ChefController> self(this);
    if (!mainCam) mainCam = engine::Camera::main();
    engine::Camera* cam = mainCam.get();
    Transform* aim = target.get();
    if (!cam || !aim) {
        engine::Log::Warning(std::string("ChefController: no ") + (cam ? "target" : "main camera") +
                             " to lean toward; the rig stays upright");
        co_return;
    }
    if (Vec3::Distance(cam->transform().position(), aim->position()) < rightHandBentRange) co_return;
    if (leftHand ? leftHandOccupied : rightHandOccupied) co_return;

    if (leansRunning_ == 0) leanRest_ = transform().localPosition();
    ++leansRunning_;
    // Counts the lean out however it ends. When the last one is stopped from
    // outside (the arms were hidden mid-lean), the rig goes back to rest at
    // once rather than staying bent forward for the next pick.
    struct LeanCount {
        Ref<ChefController> c;
        ~LeanCount() {
            if (ChefController* p = c.get())
                if (--p->leansRunning_ == 0) p->transform().SetLocalPosition(p->leanRest_);
        }
    } count{self};

    Vec3 goal = aim->position();
    if (Transform* parent = transform().parent()) goal = parent->InverseTransformPoint(goal);
    goal.y -= 0.7f;
    co_await LerpPosition(leftHand, goal, 2.0f, 0.25f);
    co_await engine::Seconds(middleDilay);
    if (!self) co_return;
    const Vec3 rest = leanRest_;
    co_await LerpPosition(leftHand, rest, 3.0f, 0.1f);
    if (!self) co_return;
    transform().SetLocalPosition(rest);
}

// ---------------------------------------------------------------- pick and drop

Sequence ChefController::PickOrDrop(bool leftHand, engine::RaycastHit hit) {
    engine::Collider* col = hit.collider.get();
    // A press that carries no hit (the aim moved off everything before a
    // hold finished) has nothing to reach for and no surface to drop on.
    if (!col) co_return;

    const char* grab = leftHand ? "L_Grab" : "Grab";
    SequenceHandle& lerp = leftHand ? leftHandPLerp : rightHandPLerp;
    auto lerpTo = [this, leftHand](float target, float speed, float threshold) {
        return leftHand ? leftLerpValue(target, speed, threshold)
                        : LerpRightHandPositionWeight(target, speed, threshold);
    };
    auto occupied = [this, leftHand] { return leftHand ? leftHandOccupied : rightHandOccupied; };

    if (col->gameObject().CompareTag(Tags::Pickable)) {
        // A full hand cannot take a second object: the one it holds would
        // stay welded to it with nothing left to drop it.
        if (occupied()) co_return;
        Pickable* p = col->gameObject().GetComponentInParent<Pickable>();
        if (!p) {
            engine::Log::Warning("ChefController: '" + col->gameObject().name() +
                                 "' is tagged Pickable but nothing on it can be picked");
            co_return;
        }
        Ref<Pickable>& slot = leftHand ? leftCurPicked : curPicked;
        // A reach that is given up for another object must not stay armed:
        // brushing past the first object later would take it too.
        if (Pickable* previous = slot.get(); previous && previous != p && !previous->Picked)
            (leftHand ? previous->LeftGoingToPick : previous->RightGoingToPick) = false;
        slot = p;
        SetAnimatorBool(grab, true);
        SetAnimatorInt(leftHand ? "L_HoldIndex" : "HoldIndex", p->holdAnimationIndex);
        (leftHand ? leftTarget : rightTarget) = &p->transform();
        (leftHand ? lPos : rPos) = p->transform().position();
        (leftHand ? p->LeftGoingToPick : p->RightGoingToPick) = true;

        StopSequence(lerp);
        lerp = StartSequence(lerpTo(1.0f, 1.5f, 0.01f));
        StartSequence(LeanForward(leftHand, &p->transform(), 0.0f));
        co_await engine::Until(occupied);
        StopSequence(lerp);
        lerp = StartSequence(lerpTo(0.0f, 1.5f, 0.01f));
        co_return;
    }

    if (!occupied()) co_return;
    (leftHand ? lPos : rPos) = hit.point + Vec3::up() * 0.2f;
    StopSequence(lerp);
    const std::shared_ptr<bool> raised = StartWatched(*this, lerpTo(1.0f, 4.0f, 0.05f), lerp);
    co_await UntilDone(raised);
    SetAnimatorBool(grab, false);
    Ref<Pickable>& slot = leftHand ? leftCurPicked : curPicked;
    if (Pickable* p = slot.get()) p->DropMe();
    slot = nullptr;
    const std::shared_ptr<bool> lowered = StartWatched(*this, lerpTo(0.0f, 5.0f, 0.01f), lerp);
    co_await UntilDone(lowered);
    (leftHand ? leftHandOccupied : rightHandOccupied) = false;
}

// ---------------------------------------------------------------- burner

Sequence ChefController::BurnerTurn(bool leftHand, engine::RaycastHit hit) {
    engine::Collider* col = hit.collider.get();
    Ref<BurnerKnob> burner = col ? col->gameObject().GetComponent<BurnerKnob>() : nullptr;
    if (!burner) {
        engine::Log::Warning("ChefController: the burner button was pressed without a burner knob in aim");
        co_return;
    }
    Ref<Transform>& stick = leftHand ? leftStickTarget : rightStickTarget;
    stick = burner->Grip(leftHand);
    burner->ExpectHand(true);
    engine::Trace::Emit("kitchen", engine::JsonObject()
                                       .Str("action", "burner")
                                       .Str("event", "start")
                                       .Str("hand", leftHand ? "left" : "right")
                                       .Str("knob", burner->gameObject().name()));

    SequenceHandle& pLerp = leftHand ? leftHandPLerp : rightHandPLerp;
    SequenceHandle& rLerp = leftHand ? leftHandRLerp : rightHandRLerp;
    auto position = [this, leftHand](float t, float s, float th) {
        return leftHand ? leftLerpValue(t, s, th) : LerpRightHandPositionWeight(t, s, th);
    };
    auto rotation = [this, leftHand](float t, float s, float th) {
        return leftHand ? LerpLeftRWeight(t, s, th) : LerpRightRWeight(t, s, th);
    };
    StopSequence(pLerp);
    pLerp = StartSequence(position(1.0f, 2.0f, 0.1f));
    StopSequence(rLerp);
    rLerp = StartSequence(rotation(1.0f, 2.0f, 0.1f));
    StartSequence(LeanForward(leftHand, stick, 1.0f));
    // A knob the hand cannot touch (moved, or out of the arm's reach) would
    // hold the hand out at full weight for good; after a while it gives up.
    const double giveUpAt = engine::Time::time() + kBurnerReachLimit;
    co_await engine::Until([this, &giveUpAt] { return brunerGrabed || engine::Time::time() >= giveUpAt; });

    const bool grabbed = brunerGrabed;
    const char* param = leftHand ? "L_Burner" : "Burner";
    if (grabbed) {
        SetAnimatorBool(param, true);
        co_await engine::Seconds(1.0f);
        SetAnimatorBool(param, false);
        brunerGrabed = false;
    } else {
        engine::Log::Warning("ChefController: the " + std::string(leftHand ? "left" : "right") +
                             " hand could not reach the burner knob; it comes back");
        if (BurnerKnob* b = burner.get()) b->ExpectHand(false);
    }
    StopSequence(pLerp);
    pLerp = StartSequence(position(0.0f, 2.0f, 0.1f));
    StopSequence(rLerp);
    rLerp = StartSequence(rotation(0.0f, 3.0f, 0.1f));
    co_await engine::Seconds(1.0f);
    (leftHand ? leftStickTarget : rightStickTarget) = nullptr;
}

// ---------------------------------------------------------------- IK pass

void ChefController::OnAnimatorIK(int /*layerIndex*/) {
    engine::Animator* a = animator.get();
    if (!a) return;
    using engine::AvatarIKGoal;
    // A hand pinned to a stick target owns the arms: no free reach meanwhile.
    if (!rightStickTarget && !leftStickTarget) {
        if (rightTarget) {
            a->SetIKPositionWeight(AvatarIKGoal::RightHand, rightHandPWeight);
            a->SetIKPosition(AvatarIKGoal::RightHand, rPos);
        }
        if (leftTarget) {
            a->SetIKPositionWeight(AvatarIKGoal::LeftHand, leftHandPWeight);
            a->SetIKPosition(AvatarIKGoal::LeftHand, lPos);
        }
    }
    if (Transform* stick = leftStickTarget.get()) {
        a->SetIKRotationWeight(AvatarIKGoal::LeftHand, leftHandRWeight);
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, leftHandPWeight);
        a->SetIKPosition(AvatarIKGoal::LeftHand, stick->position());
        a->SetIKRotation(AvatarIKGoal::LeftHand, stick->rotation());
    }
    if (Transform* stick = rightStickTarget.get()) {
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, rightHandRWeight);
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, rightHandPWeight);
        a->SetIKPosition(AvatarIKGoal::RightHand, stick->position());
        a->SetIKRotation(AvatarIKGoal::RightHand, stick->rotation());
    }
}

}  // namespace salon
