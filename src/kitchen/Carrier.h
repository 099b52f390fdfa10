#pragma once
// Anything the pour action can tip out: a jug of liquid or a pack of powder
// (the same object is a Pickable). The pour action holds the carrier at one
// of its hand targets above the aimed point, tilts it there with the
// target's rotation tween, and then asks the carrier to pour.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace salon {

class Carrier : public engine::Component {
public:
    bool pouring = false;
    engine::Ref<engine::Transform> RightIkTarget;
    engine::Ref<engine::Transform> LeftIkTarget;
    float IKElevation = 0.0f;  // height of the hand above the aimed point
    float zOffset = 0.0f;      // shift of the hand along the pour action's forward axis

    // Starts (true) or stops (false) the carrier's own effect.
    virtual void Pour(bool status) = 0;
};

}  // namespace salon
