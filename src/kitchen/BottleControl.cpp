/*
 * Runs one bottle squeeze as a timed sequence: Squeeze places the hand target, blends the hand to
 * it, tilts, then pours, and Ending undoes this. The two share a flag per hand, which Squeeze sets
 * and Ending clears only after its last step, so a new squeeze waits for the old one to finish.
 */
#include "src/kitchen/BottleControl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenRotation.h"
#include "src/interaction/CrossHair.h"
#include "src/kitchen/KitchenHands.h"
#include "src/kitchen/KitchenTrace.h"
#include "src/kitchen/Sauce.h"

namespace salon {

using engine::Sequence;
using engine::Transform;

Sauce* BottleControl::HeldSauce(bool left) const { return HeldWith<Sauce>(myController.get(), left); }

void BottleControl::StartPouring() {
    // The right hand is tried first and the return stops the search, so one press starts one
    // bottle at most.
    for (bool left : {false, true}) {
        Sauce* s = HeldSauce(left);
        if (!s) continue;
        (left ? leftSauce : rightSauce) = s;
        PouringProcess = StartSequence(Squeeze(left));
        return;
    }
}

Sequence BottleControl::Squeeze(bool left) {
    bool& still = left ? LeftHandStillPouring : RightHandStillPouring;
    if (still) co_await engine::While([&still] { return still; });
    still = true;
    // Read after the wait above, so a delayed squeeze goes where the pointer aims now, not where
    // it aimed at the press.
    const engine::RaycastHit hit = (left ? leftAim : rightAim)->getHit();
    Transform& target = *(left ? leftIKTarget : rightIKTarget);
    // Both hands are placed a touch to the right of the aimed point.
    target.SetPosition(hit.point + transform().up() * 0.2f + target.forward() * -0.1f + transform().right() * 0.03f);
    ChefController& c = *myController;
    (left ? c.leftStickTarget : c.rightStickTarget) = &target;
    BlendHand(*this, left, 1.0f, 3.0f);
    KitchenTrace(KitchenEvent("bottle", "start").Str("hand", HandName(left)));
    co_await engine::Seconds(0.5f);
    if (engine::TweenRotation* tilt = TiltOf(&target)) {
        tilt->PlayForward();
        co_await engine::Seconds(tilt->duration);
    }
    if (Sauce* s = (left ? leftSauce : rightSauce).get()) s->PourSauce(true);
}

void BottleControl::EndPouring() {
    if (RightHandStillPouring) StartSequence(Ending(false));
    else if (LeftHandStillPouring) StartSequence(Ending(true));
}

Sequence BottleControl::Ending(bool left) {
    if (Sauce* s = (left ? leftSauce : rightSauce).get()) s->PourSauce(false);
    // If the end comes during the 0.5 second reach or the tilt, this keeps Squeeze from going on
    // to turn the sauce on.
    StopSequence(PouringProcess);
    BlendHand(*this, left, 0.0f, 4.0f);
    KitchenTrace(KitchenEvent("bottle", "end").Str("hand", HandName(left)));
    // Gives the hand a second to blend back before its target is taken away and the tilt is reset.
    co_await engine::Seconds(1.0f);
    ChefController& c = *myController;
    (left ? c.leftStickTarget : c.rightStickTarget) = nullptr;
    if (engine::TweenRotation* tilt = TiltOf((left ? leftIKTarget : rightIKTarget).get())) tilt->ResetToBeginning();
    (left ? LeftHandStillPouring : RightHandStillPouring) = false;
}

}  // namespace salon
