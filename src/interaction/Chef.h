#pragma once
// Base of the kitchen actions that work the walking hands. It keeps one
// handle per hand weight, so an action that starts a new fade on a weight
// first stops the fade it started there before. Fades started by different
// actions, or by the hands controller itself, are not coordinated: the last
// one to write a weight in a frame wins.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Transform;
}

namespace salon {

class ChefController;

class Chef : public engine::Component {
public:
    engine::Ref<ChefController> myController;
    engine::Ref<engine::Animator> anim;
    engine::SequenceHandle one;
    engine::SequenceHandle two;
    engine::SequenceHandle three;
    engine::SequenceHandle four;

    void RightHandPositionIK(float targetValue, float speed);
    void LeftHandPositionIK(float targetValue, float speed);
    void RightHandRotationIK(float targetValue, float speed);
    void LeftHandRotationIK(float targetValue, float speed);
    // The position forms first pin the hand to `rightPTarget` / `leftPTarget`
    // (the controller's stick target). The rotation forms take a transform
    // for symmetry with them and leave the stick targets alone.
    void RightHandPositionIK(engine::Ref<engine::Transform> rightPTarget, float targetValue, float speed);
    void LeftHandPositionIK(engine::Ref<engine::Transform> leftPTarget, float targetValue, float speed);
    void RightHandRotationIK(engine::Ref<engine::Transform> rightRTarget, float targetValue, float speed);
    void LeftHandRotationIK(engine::Ref<engine::Transform> leftRTarget, float targetValue, float speed);

private:
    ChefController* Controller(const char* op);
};

}  // namespace salon
