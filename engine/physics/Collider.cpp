/*
 * Ties a collider to the physics world of its object's engine. Enabling looks the world up and
 * registers the collider; disabling or destruction takes it out. Setters store their value first,
 * then report it through ShapeChanged, while queries go to the world and have a fallback for when
 * there is none.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {

Collider::~Collider() {
    // Normally OnDisable has taken it out already; a collider that never got
    // there leaves quietly.
    if (entry_ && world_) PhysicsWorldInternal::Unregister(*world_, *this);
}

void Collider::OnEnable() {
    world_ = PhysicsWorld::Of(gameObject().engine());
    if (world_) PhysicsWorldInternal::Register(*world_, *this);
}

void Collider::OnDisable() {
    if (world_) PhysicsWorldInternal::Unregister(*world_, *this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& c) {
    // One bad component refuses the whole vector, so the old centre is never partly overwritten.
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
        Log::Error("collider centre on '" + name() + "' must be finite; it stays as it was");
        return;
    }
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // With no entry or world the change stays in the fields alone.
    if (entry_ && world_) PhysicsWorldInternal::ShapeChanged(*world_, *this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return world_ ? PhysicsWorldInternal::BodyOf(*world_, *this) : nullptr;
}

Bounds Collider::bounds() const {
    if (world_) return PhysicsWorldInternal::ColliderBounds(*world_, *this);
    // The centre offset is not added here.
    return Bounds{transform().position(), Vec3{}};
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Without a world, hit is left untouched.
    return world_ && PhysicsWorldInternal::RaycastOne(*world_, *this, ray, maxDistance, hit);
}

}  // namespace engine
