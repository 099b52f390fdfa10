/*
 * Applies one button state to each hand in turn, right first, skipping a hand without a beater;
 * with none held, nothing changes.
 */
#include "src/kitchen/BeaterController.h"

#include "engine/core/GameObject.h"
#include "src/interaction/CrossHair.h"
#include "src/kitchen/Beater.h"
#include "src/kitchen/KitchenHands.h"
#include "src/kitchen/KitchenTrace.h"

namespace salon {

Beater* BeaterController::HeldBeater(bool left) const { return HeldWith<Beater>(myController.get(), left); }

void BeaterController::RunBeater(bool status) {
    for (bool left : {false, true}) {
        Beater* b = HeldBeater(left);
        if (!b) continue;
        ChefController& c = *myController;
        if (status) {
            // The aim is read once per start, so the hand's goal is the point under the pointer at
            // the press, set before the blend toward it begins.
            b->RunBeater();
            (left ? c.lPos : c.rPos) = (left ? leftCrossHair : rightCrossHair)->getHit().point;
            if (left) LeftHandPositionIK(1.0f, 3.0f);
            else RightHandPositionIK(1.0f, 3.0f);
        } else {
            // Clearing the flag is enough: the beater's own Spin loop sees it and finishes.
            b->BeaterRunning = false;
            if (left) LeftHandPositionIK(0.0f, 5.0f);
            else RightHandPositionIK(0.0f, 5.0f);
        }
        anim->SetBool("BeaterRunning", status);
        KitchenTrace(KitchenEvent("beater", status ? "start" : "end").Str("hand", HandName(left)));
    }
}

}  // namespace salon
