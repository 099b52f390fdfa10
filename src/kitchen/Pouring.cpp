/*
 * Runs a pour as two sequences, one that raises and tilts the hand and one that brings it back.
 * The per-hand flags tie them together: the start sets its hand's flag, and the ending clears it
 * after the hand has had time to return, which lets a waiting pour of the same hand go on.
 */
#include "src/kitchen/Pouring.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenRotation.h"
#include "src/interaction/CrossHair.h"
#include "src/kitchen/Carrier.h"
#include "src/kitchen/KitchenHands.h"
#include "src/kitchen/KitchenTrace.h"

namespace salon {

using engine::Sequence;

Carrier* Pouring::HeldCarrier(bool left) const { return HeldWith<Carrier>(myController.get(), left); }

void Pouring::Pour() {
    // The right hand wins when both hold a carrier.
    if (HeldCarrier(false)) PouringProcess = StartSequence(StartPour(false));
    else if (HeldCarrier(true)) PouringProcess = StartSequence(StartPour(true));
}

Sequence Pouring::StartPour(bool left) {
    bool& still = left ? LeftHandStillPouring : RightHandStillPouring;
    // An earlier pour of this hand finishes its ending first.
    if (still) co_await engine::While([&still] { return still; });
    // Looked up after the wait, since the hand may have changed what it holds in the meantime.
    Carrier* carrier = HeldCarrier(left);
    // The hand let go of its carrier while it waited: nothing to pour.
    if (!carrier) co_return;
    still = true;
    const engine::RaycastHit hit = (left ? leftAim : rightAim)->getHit();
    (left ? leftCarrier : rightCarrier) = carrier;
    engine::Ref<engine::Transform>& target = left ? leftIKTarget : rightIKTarget;
    target = left ? carrier->LeftIkTarget : carrier->RightIkTarget;
    // The aimed point is raised by the carrier's own elevation and moved along this object's
    // forward axis, so carriers of different shapes can sit differently over the same spot.
    target->SetPosition(hit.point + transform().up() * carrier->IKElevation + transform().forward() * carrier->zOffset);
    ChefController& c = *myController;
    (left ? c.leftStickTarget : c.rightStickTarget) = target;
    BlendHand(*this, left, 1.0f, 3.0f);
    KitchenTrace(
        KitchenEvent("pour", "start").Str("hand", HandName(left)).Str("carrier", carrier->gameObject().name()));
    co_await engine::Seconds(0.5f);
    engine::TweenRotation* tilt = TiltOf(target.get());
    if (tilt) {
        tilt->PlayForward();
        co_await engine::Seconds(tilt->duration);
    }
    // Read again through the reference, because the carrier may have gone during the waits above.
    if (Carrier* poured = (left ? leftCarrier : rightCarrier).get()) poured->Pour(true);
}

void Pouring::EndPouring() { StartSequence(Ending()); }

Sequence Pouring::Ending() {
    // Stopping the start sequence first keeps a hand that is still rising or tilting from
    // beginning to pour after the end was asked for.
    StopSequence(PouringProcess);
    bool left;
    if (RightHandStillPouring) left = false;
    else if (LeftHandStillPouring) left = true;
    else co_return;
    if (Carrier* carrier = (left ? leftCarrier : rightCarrier).get()) carrier->Pour(false);
    BlendHand(*this, left, 0.0f, 5.0f);
    KitchenTrace(KitchenEvent("pour", "end").Str("hand", HandName(left)));
    // The flag stays set through this second, so a new pour of this hand cannot take the target
    // while the hand is still blending back.
    co_await engine::Seconds(1.0f);
    ChefController& c = *myController;
    if (RightHandStillPouring) {
        c.rightStickTarget = nullptr;
        if (engine::TweenRotation* tilt = TiltOf(rightIKTarget.get())) tilt->ResetToBeginning();
        RightHandStillPouring = false;
    } else if (LeftHandStillPouring) {
        c.leftStickTarget = nullptr;
        if (engine::TweenRotation* tilt = TiltOf(leftIKTarget.get())) tilt->ResetToBeginning();
        LeftHandStillPouring = false;
    }
}

}  // namespace salon
