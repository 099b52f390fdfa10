/*
 * Turns requests for a hand weight into fades that run as sequences on the hands controller. Each
 * two-argument form stops the fade it last started on that weight, then keeps the new handle. The
 * forms taking a transform end in the two-argument ones. Without a controller, a request logs an
 * error and changes nothing.
 */
#include "src/interaction/Chef.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/interaction/ChefController.h"

namespace salon {

ChefController* Chef::Controller(const char* op) {
    ChefController* c = myController.get();
    if (!c)
        engine::Log::Error(std::string(typeName()) + " on '" + gameObject().name() + "': " + op +
                           " needs the hands controller (myController is not set)");
    return c;
}

void Chef::RightHandPositionIK(float targetValue, float speed) {
    if (ChefController* c = Controller("RightHandPositionIK")) {
        // Stop before overwriting the handle, or the older fade could no longer be stopped from
        // here. Both calls go to the controller because the fade runs there. The fade ends within
        // 0.01 of its target, so a rise to 1 may rest at 0.99.
        c->StopSequence(one);
        one = c->StartSequence(c->LerpRightHandPositionWeight(targetValue, speed, 0.01f));
    }
}

void Chef::LeftHandPositionIK(float targetValue, float speed) {
    if (ChefController* c = Controller("LeftHandPositionIK")) {
        c->StopSequence(two);
        two = c->StartSequence(c->leftLerpValue(targetValue, speed, 0.01f));
    }
}

void Chef::RightHandRotationIK(float targetValue, float speed) {
    if (ChefController* c = Controller("RightHandRotationIK")) {
        c->StopSequence(three);
        three = c->StartSequence(c->LerpRightRWeight(targetValue, speed, 0.01f));
    }
}

void Chef::LeftHandRotationIK(float targetValue, float speed) {
    if (ChefController* c = Controller("LeftHandRotationIK")) {
        c->StopSequence(four);
        four = c->StartSequence(c->LerpLeftRWeight(targetValue, speed, 0.01f));
    }
}

// Nothing here clears the stick target: the hand stays pinned even at weight 0, and free reach
// stays off for both hands, until it is set to null.
void Chef::RightHandPositionIK(engine::Ref<engine::Transform> rightPTarget, float targetValue, float speed) {
    if (ChefController* c = Controller("RightHandPositionIK")) c->rightStickTarget = rightPTarget;
    RightHandPositionIK(targetValue, speed);
}

void Chef::LeftHandPositionIK(engine::Ref<engine::Transform> leftPTarget, float targetValue, float speed) {
    if (ChefController* c = Controller("LeftHandPositionIK")) c->leftStickTarget = leftPTarget;
    LeftHandPositionIK(targetValue, speed);
}

// The rotation followed is that of the stick target set through the position form.
void Chef::RightHandRotationIK(engine::Ref<engine::Transform> /*rightRTarget*/, float targetValue, float speed) {
    RightHandRotationIK(targetValue, speed);
}

void Chef::LeftHandRotationIK(engine::Ref<engine::Transform> /*leftRTarget*/, float targetValue, float speed) {
    LeftHandRotationIK(targetValue, speed);
}

}  // namespace salon
