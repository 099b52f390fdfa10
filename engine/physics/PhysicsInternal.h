#pragma once
// Private to the physics library: the Bullet side of colliders and bodies.
//
// Two Bullet worlds are kept. The query world holds one object per collider
// and is only used for overlap tests (triggers) and ray casts; it never runs
// a solver, so thousands of static trigger volumes cost nothing per step.
// The dynamics world holds the dynamic bodies (one compound per body) and
// copies of the solid static and kinematic colliders they can land on.

#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::detail {

struct BodyEntry;

enum class Role : uint8_t { Static, Kinematic, Dynamic };

// Broadphase groups of the query world. A pair forms only when one side is a
// trigger and one side has a body; static pairs are never generated.
enum : int {
    kGroupStaticSolid = 1,
    kGroupStaticTrigger = 2,
    kGroupBodySolid = 4,
    kGroupBodyTrigger = 8,
};

struct ColliderEntry {
    Collider* owner = nullptr;
    Transform* transform = nullptr;
    uint32_t id = 0;
    size_t slot = 0;                 // index in Impl::slots
    Transform* parent = nullptr;     // parent when the body was last resolved
    BodyEntry* body = nullptr;
    Role role = Role::Static;
    bool trigger = false;
    ColliderShape desc;
    uint64_t meshVersion = 0;
    Vec3 scale{1, 1, 1};             // lossy scale the shape was built for

    std::unique_ptr<btCollisionShape> shape;  // null: nothing to collide (empty mesh)
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionObject> query;
    std::unique_ptr<btCollisionObject> solid;  // static or kinematic copy in the dynamics world
    int childIndex = -1;                       // in the body's compound

    // The shape's world pose and the numbers the ray tests need.
    Vec3 position;
    Quat rotation;
    Vec3 halfExtents;     // box
    float radius = 0;     // sphere, capsule
    float halfSegment = 0;  // capsule: half the distance between cap centres
    int axis = 1;         // capsule
};

struct BodyEntry {
    Rigidbody* owner = nullptr;
    GameObject* object = nullptr;
    Transform* transform = nullptr;
    uint64_t version = 0;
    std::vector<ColliderEntry*> colliders;
    std::unique_ptr<btCompoundShape> compound;  // two or more solid parts
    btTransform offset = btTransform::getIdentity();  // one part: the part's pose in the body
    std::unique_ptr<btSphereShape> placeholder;
    std::unique_ptr<btRigidBody> body;  // dynamic bodies only
    bool dirty = true;                  // compound to rebuild
    bool kinematic = false;
    Vec3 savedVelocity{};               // kept while the Bullet body is rebuilt
    Vec3 savedAngular{};                // radians per second
};

struct Slot {
    Transform* transform;
    uint64_t version;
    ColliderEntry* entry;
};

struct Pair {
    uint64_t key;
    ColliderEntry* a;  // the lower id
    ColliderEntry* b;
    bool enteredA;     // each side heard its enter
    bool enteredB;
};

enum class TriggerKind : uint8_t { Exit = 0, Enter = 1, Stay = 2 };

struct TriggerEvent {
    TriggerKind kind;
    uint64_t key;
    Ref<Collider> a, b;
    Ref<GameObject> aBody, bBody;
    bool toA, toB;
};

class QueryWorld final : public btCollisionWorld {
public:
    using btCollisionWorld::btCollisionWorld;
    // Bounds are refreshed by the sync pass for what moved, not by a sweep
    // over every object.
    void updateAabbs() override {}
};

struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

inline ColliderEntry* EntryOf(const btCollisionObject* o) {
    return static_cast<ColliderEntry*>(o->getUserPointer());
}

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Shape building (PhysicsShapes.cpp).
void BuildShape(ColliderEntry& e, const Vec3& lossyScale);
// Exact ray test against one entry's shape at its current pose; t is the
// distance along the normalised direction.
bool RayTestEntry(const ColliderEntry& e, const Vec3& origin, const Vec3& dir, float maxDistance, float& t,
                  Vec3& normal);

}  // namespace engine::detail

namespace engine {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();
    void Clear();

    detail::BodyEntry* ResolveBody(const Transform* t) const;
    void ComputePose(detail::ColliderEntry& e) const;
    void Build(detail::ColliderEntry& e);
    void Rebuild(detail::ColliderEntry& e);
    void AddObjects(detail::ColliderEntry& e);
    void RemoveObjects(detail::ColliderEntry& e);
    void Rebind(detail::ColliderEntry& e, detail::BodyEntry* body);
    void Place(detail::ColliderEntry& e, bool movedWithBody);
    void InvalidateBody(detail::BodyEntry& b);
    void DropBody(detail::BodyEntry& b);
    void EnsureBuilt(detail::BodyEntry& b);
    void Teleport(detail::BodyEntry& b);
    void Sync();
    void WriteBack();
    void Detect();
    void Diff();
    void Deliver();
    void ExitAll(detail::ColliderEntry& e);
    detail::Pair* FindPair(uint64_t key);
    void Notify(detail::TriggerKind kind, GameObject* obj, Collider& other);
    void NotifySide(detail::TriggerKind kind, Collider* self, GameObject* bodyObject, Collider* other);

    Engine* engine = nullptr;

    std::unique_ptr<btDefaultCollisionConfiguration> queryConfig;
    std::unique_ptr<btCollisionDispatcher> queryDispatcher;
    std::unique_ptr<btDbvtBroadphase> queryBroadphase;
    detail::PairFilter pairFilter;
    std::unique_ptr<detail::QueryWorld> query;

    std::unique_ptr<btDefaultCollisionConfiguration> dynConfig;
    std::unique_ptr<btCollisionDispatcher> dynDispatcher;
    std::unique_ptr<btDbvtBroadphase> dynBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

    std::vector<detail::Slot> slots;
    std::vector<detail::ColliderEntry*> meshEntries;  // watched for mesh edits
    std::vector<std::unique_ptr<detail::BodyEntry>> bodies;
    std::unordered_map<const GameObject*, detail::BodyEntry*> bodyByObject;
    int dynamicBodies = 0;

    std::vector<detail::Pair> pairs;  // sorted by key
    std::vector<detail::Pair> found;   // scratch
    std::vector<detail::Pair> merged;  // scratch
    std::vector<detail::TriggerEvent> events;
    uint32_t nextId = 1;
    bool muted = false;  // no callbacks while a scene is torn down
};

}  // namespace engine
