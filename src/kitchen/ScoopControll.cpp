/*
 * Drives a hand that holds a scoop, choosing between dipping an empty one and emptying a full one.
 * Both moves place the hand target near the aimed point and blend the hand towards it, and both
 * have an ending that blends it back. Separate busy flags per hand and move make a new move wait
 * for the ending of the same kind, which clears them after a delay.
 */
#include "src/kitchen/ScoopControll.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenRotation.h"
#include "src/interaction/CrossHair.h"
#include "src/kitchen/KitchenHands.h"
#include "src/kitchen/KitchenTrace.h"
#include "src/kitchen/Scoop.h"

namespace salon {

using engine::Sequence;
using engine::Transform;

Scoop* ScoopControll::HeldScoop(bool left) const { return HeldWith<Scoop>(myController.get(), left); }

void ScoopControll::StartScoobing() {
    // The right hand is tried first, and the return after a match means one press moves one hand.
    for (bool left : {false, true}) {
        Scoop* s = HeldScoop(left);
        if (!s) continue;
        (left ? leftScoop : rightScoop) = s;
        if (s->fill) PouringProcess = StartSequence(Empty(left));
        else ScoobingProcess = StartSequence(Dip(left));
        return;
    }
}

Sequence ScoopControll::Dip(bool left) {
    bool& busy = left ? LeftHandScoobing : RightHandScoobing;
    if (busy) co_await engine::While([&busy] { return busy; });
    busy = true;
    // Aim is read after the wait, so the hand goes where the player points when the dip really
    // begins.
    const engine::RaycastHit hit = (left ? leftAim : rightAim)->getHit();
    Transform& target = *(left ? leftIKTarget : rightIKTarget);
    // Both hands dip by the right-hand offsets, mirrored sideways for the left.
    const engine::Vec3 offset = (left ? leftScoop : rightScoop)->rightHandOffset;
    // An x offset of 0.05 moves the target 0.05 to the right for the right hand and 0.05 to the
    // left for the left one.
    const engine::Vec3 side = left ? transform().right() * -1.0f : transform().right();
    target.SetPosition(hit.point + target.forward() * offset.z + side * offset.x);
    ChefController& c = *myController;
    (left ? c.leftStickTarget : c.rightStickTarget) = &target;
    // The dip leaves the hand at its target with the busy flag set; it stays there until
    // EndScoobing brings it back.
    BlendHand(*this, left, 1.0f, 3.0f);
    KitchenTrace(KitchenEvent("scoop", "dip").Str("hand", HandName(left)));
}

Sequence ScoopControll::Empty(bool left) {
    bool& busy = left ? LeftHandStillPouring : RightHandStillPouring;
    if (busy) co_await engine::While([&busy] { return busy; });
    busy = true;
    const engine::RaycastHit hit = (left ? leftAim : rightAim)->getHit();
    Transform& target = *(left ? leftIKTarget : rightIKTarget);
    const engine::Vec3 side = left ? transform().right() * -1.0f : transform().right();
    // The hand is held 0.1 above the aimed point, 0.1 back along the target's own forward axis and
    // 0.03 out to its side.
    target.SetPosition(hit.point + transform().up() * 0.1f + target.forward() * -0.1f + side * 0.03f);
    ChefController& c = *myController;
    (left ? c.leftStickTarget : c.rightStickTarget) = &target;
    BlendHand(*this, left, 1.0f, 3.0f);
    KitchenTrace(KitchenEvent("scoop", "empty").Str("hand", HandName(left)));
    co_await engine::Seconds(0.5f);
    if (engine::TweenRotation* tilt = TiltOf(&target)) {
        tilt->PlayForward();
        co_await engine::Seconds(tilt->duration);
    }
    // The scoop is looked up again because the hand may have let go of it during the waits.
    // MakeScoopFall does nothing if it is no longer full.
    if (Scoop* s = HeldScoop(left)) s->MakeScoopFall();
}

// One hand may be dipping while the other empties, so the two endings are started independently.
void ScoopControll::EndScoobing() {
    if (RightHandScoobing || LeftHandScoobing) StartSequence(DipEnding());
    if (RightHandStillPouring || LeftHandStillPouring) StartSequence(EmptyingEnding());
}

void ScoopControll::EndPouring() { StartSequence(EmptyingEnding()); }

Sequence ScoopControll::EmptyingEnding() {
    // Stopped first, so an emptying still waiting for its tilt cannot drop the food after the end.
    StopSequence(PouringProcess);
    if (RightHandStillPouring) BlendHand(*this, false, 0.0f, 4.0f);
    if (LeftHandStillPouring) BlendHand(*this, true, 0.0f, 4.0f);
    if (RightHandStillPouring || LeftHandStillPouring) KitchenTrace(KitchenEvent("scoop", "end").Str("of", "empty"));
    // The flags stay set while the hands blend back, which holds off a new emptying of the same
    // hand until its target is released.
    co_await engine::Seconds(1.0f);
    ChefController& c = *myController;
    for (bool left : {false, true}) {
        bool& flag = left ? LeftHandStillPouring : RightHandStillPouring;
        if (!flag) continue;
        (left ? c.leftStickTarget : c.rightStickTarget) = nullptr;
        // The tilt goes back to its start so that the next emptying plays it from upright.
        if (engine::TweenRotation* tilt = TiltOf((left ? leftIKTarget : rightIKTarget).get())) tilt->ResetToBeginning();
        flag = false;
    }
}

Sequence ScoopControll::DipEnding() {
    StopSequence(ScoobingProcess);
    // One hand is brought back per call, the right one first, unlike the emptying ending, which
    // handles both.
    if (RightHandScoobing) BlendHand(*this, false, 0.0f, 4.0f);
    else if (LeftHandScoobing) BlendHand(*this, true, 0.0f, 4.0f);
    KitchenTrace(KitchenEvent("scoop", "end").Str("of", "dip"));
    co_await engine::Seconds(1.0f);
    ChefController& c = *myController;
    if (RightHandScoobing) {
        c.rightStickTarget = nullptr;
        RightHandScoobing = false;
    } else if (LeftHandScoobing) {
        c.leftStickTarget = nullptr;
        LeftHandScoobing = false;
    }
}

}  // namespace salon
