/*
 * Turns the object by rate times frame time, dropping steps that are not finite.
 */
#include "engine/anim/Rotator.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

void Rotator::Update() {
    const float dt = gameObject().engine().deltaTime();
    if (dt <= 0.0f) return;
    // 90 degrees per second over 0.02 s gives 1.8 degrees.
    const Vec3 step = degreesPerSecond * dt;
    if (!std::isfinite(step.x) || !std::isfinite(step.y) || !std::isfinite(step.z)) return;
    transform().Rotate(step, worldSpace);
}

}  // namespace engine
