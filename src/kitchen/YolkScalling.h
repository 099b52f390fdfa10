#pragma once
// On the yolk that a cracked egg lets fall: it grows from nothing to its
// size over `speed` seconds (a duration, whatever the name says), starting
// the moment it is made.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace salon {

class YolkScalling : public engine::Component {
public:
    engine::Vec3 targetScale{1, 1, 1};
    float speed = 0.5f;

    void Awake() override;

private:
    engine::Sequence Grow();
};

}  // namespace salon
