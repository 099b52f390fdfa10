#pragma once
// Turns the customer's head towards a target during the animator's
// inverse-kinematics pass.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace salon {

class LookAtPosition : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Animator> anim;

    void Start() override;
    void OnAnimatorIK(int layerIndex) override;
};

}  // namespace salon
