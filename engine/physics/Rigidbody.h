#pragma once
// A physics body. A dynamic body is moved by the simulation and writes its
// object's world pose after every step; a kinematic one follows its
// transform and only serves to make its colliders report triggers. The
// colliders on the body's object and on children without a nearer body are
// its shape.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyEntry;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // Linear and angular damping (per second).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Anything but Discrete sweeps fast bodies so they cannot pass through
    // thin colliders in one step.
    CollisionDetectionMode collisionDetectionMode() const { return ccdMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    // World-space velocity (units per second) and angular velocity (degrees
    // per second about each world axis).
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    // Forces and impulses act on the centre of the body at the next step.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();

    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    CollisionDetectionMode ccdMode_ = CollisionDetectionMode::Discrete;
    // Kept while the body is out of the world, applied when it joins.
    Vec3 velocity_{};
    Vec3 angularVelocity_{};
    PhysicsWorld* world_ = nullptr;
    detail::BodyEntry* entry_ = nullptr;
};

}  // namespace engine
