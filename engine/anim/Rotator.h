#pragma once
// Turns its object at a steady rate, in scaled time: still while the game is
// stopped at time scale 0.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rotator final : public Component {
public:
    Vec3 degreesPerSecond;  // Euler rate about x, y and z
    bool worldSpace = false;

    void Update() override;
};

}  // namespace engine
