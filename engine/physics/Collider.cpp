#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    // Normally OnDisable has taken it out already; a collider that never got
    // there leaves quietly.
    if (entry_ && world_) world_->Unregister(*this);
}

void Collider::OnEnable() {
    world_ = &PhysicsWorld::Of(gameObject().engine());
    world_->Register(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& c) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
        Log::Error("collider centre on '" + name() + "' must be finite; it stays as it was");
        return;
    }
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (entry_ && world_) world_->ShapeChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return world_ ? world_->BodyOf(*this) : nullptr; }

Bounds Collider::bounds() const {
    if (world_) return world_->ColliderBounds(*this);
    return Bounds{transform().position(), Vec3{}};
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    return world_ && world_->RaycastOne(*this, ray, maxDistance, hit);
}

}  // namespace engine
