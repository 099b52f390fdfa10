#pragma once
// The surface of a worn cape that cut hair comes to rest on: a collider in
// the cape's own hanging shape, on a part of the apron. It is solid only
// while the cape is on a customer; on the hanger or in the hand it would
// stand in front of the apron's grab box, and the pointer could no longer
// take the apron.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshCollider;
}

namespace salon::content {

class CapeSurface : public engine::Component {
public:
    engine::Ref<engine::MeshCollider> surface;

    // Bound to the apron's events: caught by the customer's adjusting
    // point, and taken up by a hand again.
    void PutOn();
    void TakenOff();
};

}  // namespace salon::content
