/*
 * Keeps a capsule's radius, height and axis, each checked before it is stored and announced
 * through ShapeChanged, and copies them into a ColliderShape on request.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Error("capsule collider radius on '" + name() + "' must be finite; it stays as it was");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height)) {
        Log::Error("capsule collider height on '" + name() + "' must be finite; it stays as it was");
        return;
    }
    // Not clamped against the radius, so the two can be set in either order: with radius 0.5, a
    // height of 0.8 is kept as 0.8.
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // An axis of 3 is logged and the old direction stays.
    if (axis < 0 || axis > 2) {
        Log::Error("capsule collider direction on '" + name() + "' must be 0, 1 or 2, not " + std::to_string(axis));
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace engine
