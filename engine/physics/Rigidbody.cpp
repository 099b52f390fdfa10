/*
 * Checks and stores a body's settings, then passes each accepted change to the physics world
 * through PhysicsWorldInternal. OnEnable looks up the world and registers the body; after that,
 * calls reach the simulation only while both world_ and entry_ are set, and entry_ is tested here
 * but not assigned. Velocities come from the world while the body has an entry and from the stored
 * fields otherwise.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {

namespace {
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Rigidbody::~Rigidbody() {
    if (entry_ && world_) PhysicsWorldInternal::Unregister(*world_, *this);
}

void Rigidbody::OnEnable() {
    world_ = PhysicsWorld::Of(gameObject().engine());
    if (world_) PhysicsWorldInternal::Register(*world_, *this);
}

void Rigidbody::OnDisable() {
    if (world_) PhysicsWorldInternal::Unregister(*world_, *this);
}

// Without an entry nothing is sent, and the new setting simply waits in its field.
void Rigidbody::Changed() {
    if (entry_ && world_) PhysicsWorldInternal::BodyChanged(*world_, *this);
}

void Rigidbody::SetMass(float mass) {
    // The negated comparison also refuses NaN, since NaN > 0 is false; isfinite then stops
    // infinity, which would pass the first test.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("Rigidbody mass on '" + name() + "' must be above zero, not " + std::to_string(mass));
        return;
    }
    mass_ = mass;
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    // Setting the same value again returns early, so the world is not told of a change that did
    // not happen.
    if (useGravity_ == use) return;
    useGravity_ = use;
    Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Log::Error("Rigidbody drag on '" + name() + "' must be zero or more");
        return;
    }
    drag_ = drag;
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Log::Error("Rigidbody angular drag on '" + name() + "' must be zero or more");
        return;
    }
    angularDrag_ = drag;
    Changed();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (ccdMode_ == mode) return;
    ccdMode_ = mode;
    Changed();
}

Vec3 Rigidbody::velocity() const {
    return entry_ && world_ ? PhysicsWorldInternal::BodyVelocity(*world_, *this) : velocity_;
}
Vec3 Rigidbody::angularVelocity() const {
    return entry_ && world_ ? PhysicsWorldInternal::BodyAngularVelocity(*world_, *this) : angularVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!Finite(v)) {
        Log::Error("Rigidbody velocity on '" + name() + "' must be finite");
        return;
    }
    velocity_ = v;
    // The world call sets both velocities together, so the live spin is read back and sent along.
    // Passing angularVelocity_ instead would undo spin gained in the simulation.
    if (entry_ && world_) PhysicsWorldInternal::SetBodyVelocity(*world_, *this, v, angularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!Finite(w)) {
        Log::Error("Rigidbody angular velocity on '" + name() + "' must be finite");
        return;
    }
    angularVelocity_ = w;
    if (entry_ && world_) PhysicsWorldInternal::SetBodyVelocity(*world_, *this, velocity(), w);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Error("force on '" + name() + "' must be finite");
        return;
    }
    // A force is not stored: without an entry it is dropped, not applied later.
    if (entry_ && world_) PhysicsWorldInternal::AddBodyForce(*world_, *this, force, mode, false);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!Finite(torque)) {
        Log::Error("torque on '" + name() + "' must be finite");
        return;
    }
    if (entry_ && world_) PhysicsWorldInternal::AddBodyForce(*world_, *this, torque, mode, true);
}

// A body without an entry counts as awake.
bool Rigidbody::IsSleeping() const { return entry_ && world_ && PhysicsWorldInternal::BodySleeping(*world_, *this); }

void Rigidbody::WakeUp() {
    if (entry_ && world_) PhysicsWorldInternal::WakeBody(*world_, *this);
}

}  // namespace engine
