#pragma once
// Colliders: the shapes an object presents to ray casts, trigger volumes and
// the solid world. A collider follows its object's world pose, lossy scale
// included, and belongs to the nearest Rigidbody up its hierarchy (or to the
// static world when there is none).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Mesh;
class Rigidbody;
class PhysicsWorld;
struct RaycastHit;
namespace detail {
struct ColliderEntry;
}

// What a collider's shape is, in the collider's local space before scaling.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};   // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule: total height, caps included
    int direction = 1;    // capsule: 0 = x, 1 = y, 2 = z
    std::shared_ptr<Mesh> mesh;
    bool convex = false;
};

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports overlaps instead of blocking bodies.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // Offset of the shape in the object's local space.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c);

    // The enabled Rigidbody this collider moves with, or null for a static one.
    Rigidbody* attachedRigidbody() const;

    // World-space box around the shape; empty at the object's position while
    // the collider is not in the world.
    Bounds bounds() const;

    // Casts a ray against this collider alone, ignoring every other.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    virtual ColliderShape shape() const = 0;

    // Registration follows the component's life: in the world while enabled on
    // an active object, out of it (with trigger exits delivered) otherwise.
    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider() = default;
    // Subclasses call this when a shape parameter changed.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vec3 center_{};
    PhysicsWorld* world_ = nullptr;
    detail::ColliderEntry* entry_ = nullptr;
};

}  // namespace engine
