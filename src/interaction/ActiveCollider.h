#pragma once
// Switches a child collider on and off from scene events.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace salon {

class ActiveCollider : public engine::Component {
public:
    engine::Ref<engine::Collider> boxCollider;

    void EnableCollider();
    void DisableCollider();

    void Awake() override;
};

}  // namespace salon
