#pragma once
// A generous box around a thin pickable (scissors, a razor) that the free
// hand's pointer aims with, beside the pickable's own collider. It is no
// collider: the physics world never sees it, so how the pickable rests,
// falls and triggers is unchanged. A pointer whose ray passes through the
// box before it meets anything else aims at the pickable as if it had hit
// its collider.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
struct RaycastHit;
}

namespace salon {

class AimVolume : public engine::Component {
public:
    // The box in the object's own space.
    engine::Vec3 size{0.15f, 0.12f, 0.26f};
    engine::Vec3 center{};

    void Awake() override;
    void OnDestroy() override;

    // Distance along the ray to where it enters the box (0 when it starts
    // inside), or a negative number when it passes by.
    float Enter(const engine::Ray& ray) const;

    // When the ray reaches a live pickable's aim box within maxDistance and
    // before hit.distance (or hit is empty), rewrites hit to name that
    // pickable's own collider and returns true.
    static bool Widen(const engine::Ray& ray, float maxDistance, uint32_t layerMask, engine::RaycastHit& hit);
};

}  // namespace salon
