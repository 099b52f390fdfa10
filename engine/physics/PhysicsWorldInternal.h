#pragma once
// What colliders and bodies tell the physics world they live in, and ask of
// it: for the physics units only. Game code reads a collider's or body's
// state through the components themselves.

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsWorldInternal {
public:
    // A collider or body joins the world when it is enabled and leaves it
    // when disabled or destroyed; a change of shape or of body settings is
    // applied before the next step or ray cast.
    static void Register(PhysicsWorld& w, Collider& c) { w.Register(c); }
    static void Unregister(PhysicsWorld& w, Collider& c) { w.Unregister(c); }
    static void ShapeChanged(PhysicsWorld& w, Collider& c) { w.ShapeChanged(c); }
    static void Register(PhysicsWorld& w, Rigidbody& b) { w.Register(b); }
    static void Unregister(PhysicsWorld& w, Rigidbody& b) { w.Unregister(b); }
    static void BodyChanged(PhysicsWorld& w, Rigidbody& b) { w.BodyChanged(b); }

    // A registered body's motion, as Bullet has it.
    static Vec3 BodyVelocity(const PhysicsWorld& w, const Rigidbody& b) { return w.BodyVelocity(b); }
    static Vec3 BodyAngularVelocity(const PhysicsWorld& w, const Rigidbody& b) { return w.BodyAngularVelocity(b); }
    static void SetBodyVelocity(PhysicsWorld& w, Rigidbody& b, const Vec3& v, const Vec3& angular) {
        w.SetBodyVelocity(b, v, angular);
    }
    static void AddBodyForce(PhysicsWorld& w, Rigidbody& b, const Vec3& f, ForceMode mode, bool torque) {
        w.AddBodyForce(b, f, mode, torque);
    }
    static bool BodySleeping(const PhysicsWorld& w, const Rigidbody& b) { return w.BodySleeping(b); }
    static void WakeBody(PhysicsWorld& w, Rigidbody& b) { w.WakeBody(b); }

    // A registered collider's body, world bounds and ray test.
    static Rigidbody* BodyOf(const PhysicsWorld& w, const Collider& c) { return w.BodyOf(c); }
    static Bounds ColliderBounds(const PhysicsWorld& w, const Collider& c) { return w.ColliderBounds(c); }
    static bool RaycastOne(const PhysicsWorld& w, const Collider& c, const Ray& ray, float maxDistance,
                           RaycastHit& hit) {
        return w.RaycastOne(c, ray, maxDistance, hit);
    }
};

}  // namespace engine
