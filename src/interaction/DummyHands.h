#pragma once
// The arms shown in barber mode. They hold the active hair tool through
// inverse kinematics, one hand at a time (the right hand first), with a
// hold pose chosen per tool.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace salon {

class DummyHands : public engine::Component {
public:
    engine::Ref<engine::Transform> RightTarget;
    engine::Ref<engine::Transform> LeftTarget;
    engine::Ref<engine::Animator> anim;
    float rIKPosWeight = 1.0f;
    float rIKRotWeight = 1.0f;
    float lIKPosWeight = 1.0f;
    float lIKRotWeight = 1.0f;

    // The right hand has a single tool grip, pose 2, whatever the tool asks.
    void SetRightHandPose(int index);
    void SetLeftHandPose(int index);

    void Awake() override;
    void OnAnimatorIK(int layerIndex) override;

private:
    engine::Animator* Arms();
};

}  // namespace salon
