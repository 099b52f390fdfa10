#pragma once
// The physics service: keeps Bullet in step with the scene's colliders and
// bodies, advances it once per fixed step, and delivers trigger enter / stay
// / exit callbacks.
//
// Trigger rule: a pair of overlapping colliders reports when at least one of
// them is a trigger and at least one has a Rigidbody (kinematic or not), and
// they do not belong to the same body. Two static colliders never report,
// and their pairs are never even formed, so thousands of static trigger
// volumes cost nothing until a body comes near. Callbacks go to every
// component of the collider's object and, when different, of its body's
// object.
//
// Ray casts see colliders as of the last physics step (or SyncTransforms());
// a collider added or changed since is seen at once.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Transform> transform;
    Ref<Rigidbody> rigidbody;
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

class PhysicsWorld final : public Subsystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // The engine's physics world, or null (logged once) when none is installed.
    static PhysicsWorld* Of(Engine& engine) { return engine.Service<PhysicsWorld>(); }

    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);

    // Nearest hit along the ray within maxDistance. Colliders whose object's
    // layer is not in layerMask are skipped, triggers too unless hitTriggers.
    // A ray that starts inside a primitive collider does not hit it.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, uint32_t layerMask = LayerMask::kEverything,
                 bool hitTriggers = true);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfiniteDistance,
                                       uint32_t layerMask = LayerMask::kEverything, bool hitTriggers = true);

    // Brings every collider and kinematic body up to its transform now.
    void SyncTransforms();

    // Number of colliders in the world and of trigger pairs overlapping now.
    size_t colliderCount() const;
    size_t overlapCount() const;

    // Subsystem hooks.
    void FixedStep(float dt) override;
    void BeginFrame() override;
    void OnSceneUnloading() override;
    void Shutdown() override;

    struct Impl;

private:
    // What colliders and bodies tell their world and ask of it, through
    // PhysicsWorldInternal.
    friend class PhysicsWorldInternal;
    void Register(Collider& c);
    void Unregister(Collider& c);
    void ShapeChanged(Collider& c);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);
    void BodyChanged(Rigidbody& b);
    Vec3 BodyVelocity(const Rigidbody& b) const;
    Vec3 BodyAngularVelocity(const Rigidbody& b) const;
    void SetBodyVelocity(Rigidbody& b, const Vec3& v, const Vec3& w);
    void AddBodyForce(Rigidbody& b, const Vec3& f, ForceMode mode, bool torque);
    bool BodySleeping(const Rigidbody& b) const;
    void WakeBody(Rigidbody& b);
    Rigidbody* BodyOf(const Collider& c) const;
    Bounds ColliderBounds(const Collider& c) const;
    bool RaycastOne(const Collider& c, const Ray& ray, float maxDistance, RaycastHit& hit) const;

    Engine& engine_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Impl> impl_;
};

// Ray casts and settings through the running engine's physics world. With
// no world installed a ray hits nothing and gravity reads as zero.
struct Physics {
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfiniteDistance,
                        uint32_t layerMask = LayerMask::kEverything, bool hitTriggers = true) {
        PhysicsWorld* w = World();
        return w && w->Raycast(ray, maxDistance, hit, layerMask, hitTriggers);
    }
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfiniteDistance, uint32_t layerMask = LayerMask::kEverything,
                        bool hitTriggers = true) {
        return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, hitTriggers);
    }
    static bool Raycast(const Ray& ray, float maxDistance = kInfiniteDistance,
                        uint32_t layerMask = LayerMask::kEverything, bool hitTriggers = true) {
        RaycastHit hit;
        return Raycast(ray, hit, maxDistance, layerMask, hitTriggers);
    }
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfiniteDistance,
                                              uint32_t layerMask = LayerMask::kEverything, bool hitTriggers = true) {
        PhysicsWorld* w = World();
        return w ? w->RaycastAll(ray, maxDistance, layerMask, hitTriggers) : std::vector<RaycastHit>{};
    }
    static Vec3 gravity() {
        PhysicsWorld* w = World();
        return w ? w->gravity() : Vec3{};
    }
    static void SetGravity(const Vec3& g) {
        if (PhysicsWorld* w = World()) w->SetGravity(g);
    }
    static void SyncTransforms() {
        if (PhysicsWorld* w = World()) w->SyncTransforms();
    }

private:
    static PhysicsWorld* World() { return PhysicsWorld::Of(Engine::current()); }
};

}  // namespace engine
