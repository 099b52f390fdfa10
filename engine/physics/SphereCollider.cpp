/*
 * Holds a sphere's radius and describes it as a ColliderShape; a finite radius is stored before
 * ShapeChanged runs, a non-finite one is logged and dropped.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Error("sphere collider radius on '" + name() + "' must be finite; it stays as it was");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

}  // namespace engine
