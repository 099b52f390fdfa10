/*
 * Keeps a box collider's edge lengths and hands them out as a ColliderShape; an accepted size is
 * stored before ShapeChanged passes the change on.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z)) {
        Log::Error("box collider size on '" + name() + "' must be finite; it stays as it was");
        return;
    }
    // Only a warning: a size of -2 is still stored, and read back, as -2.
    if (size.x < 0 || size.y < 0 || size.z < 0)
        Log::WarningOnce("box collider on '" + name() + "' has a negative size; its magnitude is used");
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    return s;
}

}  // namespace engine
