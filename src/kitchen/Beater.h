#pragma once
// An electric beater (the same object is a Pickable). While it runs its two
// whisks spin by a fixed turn every frame and their colliders are live.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace salon {

class Beater : public engine::Component {
public:
    bool BeaterRunning = false;
    engine::Ref<engine::Transform> leftArm;
    engine::Ref<engine::Transform> rightArm;
    engine::Ref<engine::Collider> leftArmCollider;
    engine::Ref<engine::Collider> rightArmCollider;
    engine::Vec3 rtation;  // Euler degrees per frame, in each whisk's own space

    void RunBeater();
    void StopBeater();

private:
    engine::Sequence Spin();
    engine::SequenceHandle spin_;
};

}  // namespace salon
