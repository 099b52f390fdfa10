/*
 * Small helpers that spare the kitchen actions a null check and a choice of hand.
 */
#include "src/kitchen/KitchenHands.h"

#include "engine/ui/TweenRotation.h"
#include "src/interaction/Chef.h"

namespace salon {

engine::TweenRotation* TiltOf(engine::Transform* target) {
    return target ? target->gameObject().GetComponent<engine::TweenRotation>() : nullptr;
}

// Position and rotation get the same target and speed, so the hand's two weights are asked to
// change together.
void BlendHand(Chef& action, bool left, float target, float speed) {
    if (left) {
        action.LeftHandPositionIK(target, speed);
        action.LeftHandRotationIK(target, speed);
    } else {
        action.RightHandPositionIK(target, speed);
        action.RightHandRotationIK(target, speed);
    }
}

}  // namespace salon
