#pragma once
// What a hand's pointer needs of the door opener: a door, drawer or fridge
// that was aimed at is opened or closed by the pointer's hand. The opener
// itself is a kitchen action that implements this.

#include "engine/core/Component.h"

namespace engine {
struct RaycastHit;
}

namespace salon {

class DoorOpener : public engine::Component {
public:
    virtual void OpenOrClose(bool left, const engine::RaycastHit& hit) = 0;
};

}  // namespace salon
