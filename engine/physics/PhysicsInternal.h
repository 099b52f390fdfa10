#pragma once
// Private to the physics library: the Bullet side of colliders and bodies.
//
// Triggers and ray casts do not go through a Bullet world. Every collider has
// a box in a bounding-volume tree: colliders with a body in one of Bullet's
// trees, static colliders in the flat tree of their group (PhysicsStaticTree.h).
// Each step only the body colliders are looked up against the trees, so
// thousands of static trigger volumes cost nothing until a body comes near,
// and static pairs are never formed. Overlaps of boxes, spheres and capsules
// are exact tests of our own; meshes use Bullet's collision algorithms. Ray
// casts walk the trees nearest first.
//
// Static colliders that move together form a group: those below a transform
// that was moved with many static colliders under it (a customer's head with
// its hair). A group's tree holds its colliders in the frame of that
// transform, so when the transform moves again only the group's pose
// changes; a collider's world pose is worked out from it when a ray or a
// body reaches the collider. Every other static collider is in the world's
// group, whose frame is the world's.
//
// A Bullet dynamics world holds the dynamic bodies (one shape or compound per
// body) and copies of the solid static and kinematic colliders they can land
// on. A dynamic body with nothing solid (a cut tip that only falls) can touch
// nothing: it is moved by the world itself (FreeBody), as Bullet would move a
// body alone, and never enters Bullet.

#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsStaticTree.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::detail {

struct BodyEntry;
struct StaticGroup;

enum class Role : uint8_t { Static, Kinematic, Dynamic };

// A triangle mesh collider's triangles: the scaled vertices and the indices
// of the triangles, read by Bullet through an index array. The shape built
// over them starts without its triangle tree: box triggers (a blade against
// strands) walk the few triangles of a piece directly, and a cut rebuilds
// pieces many times a second. The tree is built the first time Bullet itself
// is handed the shape (a ray, a pair test of another kind, a solid copy).
//
// A blade sweeping a dense hairstyle meets hundreds of pieces a step, each
// for the first time in a while, so what a box test reads is one block of
// memory, front to back: the counts and the run boxes (the first two cache
// lines, the block starting on one), each triangle's box, the indices and
// the vertices. Most pieces a blade comes near are turned away by the run
// boxes, having cost those two lines.
struct MeshTriangles {
    struct Free {
        void operator()(MeshTriangles* t) const;
    };
    using Ptr = std::unique_ptr<MeshTriangles, Free>;
    // Room for the given counts; the arrays are filled by the caller.
    static Ptr Make(int triangleCount, int vertexCount);

    float margin = 0;  // the shape's collision margin
    int triangles = 0;
    int blocksPerRun = 1;
    int vertexCount = 0;
    int* indices = nullptr;     // three per triangle
    float* vertices = nullptr;  // x, y, z of each vertex
    // A block of the form of the triangles' boxes (below) whose lanes bound
    // runs of `blocksPerRun` blocks, so that a query box reads only the
    // blocks of the stretch of a strand it comes near.
    alignas(16) float runs[24] = {};
    btVector3 lo, hi;  // the box of the vertices the triangles use
    std::unique_ptr<btTriangleIndexVertexArray> array;
    bool tree = false;  // the shape's triangle tree is built
    // Each triangle's box, four triangles to a block of 24 floats: the
    // smallest x, y and z of the four, then the largest, one lane each (a
    // short last block has empty boxes), so that one pass of 4-wide
    // instructions picks which of four triangles a query box meets. They
    // follow this header in the same block.
    float* boxes();
    const float* boxes() const { return const_cast<MeshTriangles*>(this)->boxes(); }
    int triangleCount() const { return triangles; }
    int blockCount() const { return (triangles + 3) / 4; }
    btVector3 Vertex(int i) const {
        const float* v = &vertices[3 * static_cast<size_t>(i)];
        return {v[0], v[1], v[2]};
    }
};

inline constexpr size_t kMeshTrianglesHead = (sizeof(MeshTriangles) + 15) / 16 * 16;
inline float* MeshTriangles::boxes() {
    return reinterpret_cast<float*>(reinterpret_cast<std::byte*>(this) + kMeshTrianglesHead);
}

struct alignas(64) ColliderEntry {
    // What the trigger step reads of a piece a blade comes near (a mesh
    // against a box) is the first cache line; what else a ray or an overlap
    // test reads, the second.
    Vec3 position;  // the shape's world pose
    Quat rotation;
    // A static collider with a shape is in a group's tree. Its pose in the
    // group's frame stays while the group moves; its world pose (above) is
    // from the group's move `stamp`, brought up to date by MakeCurrent.
    uint32_t stamp = 0;
    StaticGroup* group = nullptr;
    MeshTriangles::Ptr triangles;
    // The shape's contact breaking threshold at Bullet's default factor,
    // which the mesh pair test reads for every pair.
    float breakingThreshold = 0;
    uint32_t id = 0;
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    bool trigger = false;
    uint8_t axis = 1;  // capsule
    Role role = Role::Static;
    bool carried = false;  // its transform's watch is carried by the group's root

    Vec3 localPosition;  // in the group's frame
    Quat localRotation;
    Vec3 halfExtents;                         // box; a mesh's box about centre, margin included
    Vec3 centre;                              // mesh: its box's centre in its own frame
    float radius = 0;                         // sphere, capsule
    float halfSegment = 0;                    // capsule: half the distance between cap centres
    uint32_t treeIndex = UINT32_MAX;          // in the group's tree's shapes
    std::unique_ptr<btCollisionShape> shape;  // null: nothing to collide (empty mesh)
    BodyEntry* body = nullptr;                // none for a static collider
    GameObject* object = nullptr;

    Collider* owner = nullptr;
    Transform* transform = nullptr;
    size_t slot = 0;                           // index in Impl::slots
    size_t meshIndex = SIZE_MAX;               // in Impl::meshEntries
    ColliderEntry* nextOnTransform = nullptr;  // the other colliders of the same transform
    uint64_t placedInSync = 0;                 // the Sync that last queued it to be placed
    size_t settleIndex = 0;                    // in Impl::toSettle while queued
    ColliderShape desc;
    uint64_t meshVersion = 0;
    Vec3 scale{1, 1, 1};  // lossy scale the shape was built for

    // In no world: shape and pose for Bullet's tests, made when first needed
    // (PrepareForBullet).
    std::unique_ptr<btCollisionObject> query;
    std::unique_ptr<btCollisionObject> solid;  // static or kinematic copy in the dynamics world
    btDbvtNode* leaf = nullptr;                // in the body tree
    size_t moverIndex = SIZE_MAX;              // in Impl::movers while in the body tree
    int childIndex = -1;                       // in the body's compound
    uint32_t groupIndex = UINT32_MAX;          // in the group's members
    uint32_t solidIndex = UINT32_MAX;          // in the group's solids
};

// Entries come from chunks so that colliders made together (a hairstyle's
// pieces) sit together in memory for the tree walks.
class EntryPool {
public:
    ColliderEntry* Take() {
        if (!free_.empty()) {
            ColliderEntry* e = free_.back();
            free_.pop_back();
            return e;
        }
        if (used_ == kChunk || chunks_.empty()) {
            chunks_.push_back(std::make_unique<ColliderEntry[]>(kChunk));
            used_ = 0;
        }
        return &chunks_.back()[used_++];
    }
    void Give(ColliderEntry* e) {
        *e = ColliderEntry{};
        free_.push_back(e);
    }

private:
    static constexpr size_t kChunk = 256;
    std::vector<std::unique_ptr<ColliderEntry[]>> chunks_;
    std::vector<ColliderEntry*> free_;
    size_t used_ = 0;
};

struct BodyEntry {
    size_t index = 0;  // in Impl::bodies
    int freeIndex = -1;  // in Impl::freeBodies while it is moved there
    Rigidbody* owner = nullptr;
    GameObject* object = nullptr;
    Transform* transform = nullptr;
    std::vector<ColliderEntry*> colliders;
    std::unique_ptr<btCompoundShape> compound;        // two or more solid parts
    btTransform offset = btTransform::getIdentity();  // one part: the part's pose in the body
    std::unique_ptr<btRigidBody> body;  // dynamic bodies only
    bool dirty = true;                  // compound to rebuild
    bool queued = false;                // in Impl::dirtyBodies
    bool kinematic = false;
    // Where the last write-back left the transform, read back from it: a
    // transform found there has not been moved by anyone else.
    bool written = false;
    Vec3 writtenPosition{};
    Quat writtenRotation{};
    Vec3 savedVelocity{};  // kept while the Bullet body is rebuilt
    Vec3 savedAngular{};   // radians per second
};

struct Slot {
    ColliderEntry* entry;
};

// A dynamic body that touches nothing, moved each step as Bullet moves a
// body with no contacts: its velocities damped, then gravity and the forces
// of the step added, then its pose carried along; one that has been slower
// than the sleeping speeds for the sleeping time sleeps from the step after,
// its velocities zeroed, until something wakes it. Torques act through the
// inertia of the small sphere Bullet would have been given.
struct FreeBody {
    BodyEntry* entry = nullptr;
    Vec3 position;
    Quat rotation;
    Vec3 velocity;  // units per second
    Vec3 angular;   // radians per second
    Vec3 force;     // summed until the next step
    Vec3 torque;
    float inverseMass = 1.0f;
    float inverseInertia = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    // What is left of the velocities after one step of damping, worked out
    // for the step length `dampedFor`.
    float dampedFor = -1.0f;
    float linearKeep = 1.0f;
    float angularKeep = 1.0f;
    float stillFor = 0.0f;  // seconds below the sleeping speeds
    bool gravity = true;
    bool sleeping = false;
};

struct StaticGroup {
    bool world = false;  // the world's group, which never moves
    // The transform the group moves with, and the same as a key while it is
    // one (it may be gone before the group learns of it).
    Ref<Transform> root;
    const Transform* key = nullptr;
    // The root's world pose as of the last sync (identity for the world).
    Vec3 position;
    Quat rotation;
    Quat inverse;
    Vec3 scale{1, 1, 1};  // the root's lossy scale the members' poses were taken at
    uint32_t stamp = 0;   // bumped at each move
    StaticTree tree;
    std::vector<ColliderEntry*> members;  // the static colliders with a shape
    std::vector<ColliderEntry*> solids;   // members with a copy in the dynamics world
};

struct Pair {
    uint64_t key;
    ColliderEntry* a;  // the lower id
    ColliderEntry* b;
    bool enteredA;  // each side heard its enter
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

// The dynamics world's broadphase. A free body takes the proxy id it would
// have had in Bullet, so that the bodies that do collide keep the ids (and
// the pair order) they would have had.
class DynamicsBroadphase final : public btDbvtBroadphase {
public:
    void SkipProxyId() { ++m_gid; }
};

inline ColliderEntry* EntryOf(const btDbvtNode* leaf) { return static_cast<ColliderEntry*>(leaf->data); }

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline btTransform PoseOf(const ColliderEntry& e) { return btTransform(ToBt(e.rotation), ToBt(e.position)); }

// Shape building (PhysicsShapes.cpp).
void BuildShape(ColliderEntry& e, const Vec3& lossyScale);
// Makes the entry's shape whole (a mesh's triangle tree) and its query
// object current with the entry's pose, for Bullet's own algorithms.
void PrepareForBullet(ColliderEntry& e);
// Exact ray test against one entry's shape at its current pose; t is the
// distance along the normalised direction.
bool RayTestEntry(const ColliderEntry& e, const Vec3& origin, const Vec3& dir, float maxDistance, float& t,
                  Vec3& normal);
// Whether two oriented boxes (centres, axes, half extents) may meet: false
// only when one of the fifteen separating axes parts them by more than slack.
bool BoxesMayMeet(const Vec3& ca, const Vec3 (&aa)[3], const Vec3& ha, const Vec3& cb, const Vec3 (&ab)[3],
                  const Vec3& hb, float slack);
// Whether two entries' shapes overlap (touching counts). helper supplies
// Bullet's algorithms for meshes and mixed convex pairs (PhysicsOverlap.cpp).
bool ShapesOverlap(ColliderEntry& a, ColliderEntry& b, btCollisionWorld& helper);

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
    void UpdateLeaf(detail::ColliderEntry& e, const btTransform& pose);
    void InvalidateBody(detail::BodyEntry& b);
    void DropBody(detail::BodyEntry& b);
    void EnsureBuilt(detail::BodyEntry& b);
    void Teleport(detail::BodyEntry& b);
    void MakeFree(detail::BodyEntry& b, const Rigidbody& rb, float mass);
    void DropFree(detail::BodyEntry& b);
    void StepFree(float dt);
    static void PushFree(detail::FreeBody& f, const Vec3& v, ForceMode mode, bool torque);
    void WriteBody(detail::BodyEntry& b, const Vec3& p, const Quat& q);
    void Sync();
    void Follow(Transform& moved, bool reparented);
    void Queue(detail::ColliderEntry& e, bool reparented);
    void Settle(detail::ColliderEntry& e, bool reparented);
    void MoveGroup(detail::StaticGroup& g);
    detail::StaticGroup* GroupFor(const Transform* t) const;
    detail::StaticGroup* MakeGroup(Transform& root);
    void Join(detail::ColliderEntry& e);
    void Leave(detail::ColliderEntry& e);
    void TakeLocalPose(detail::ColliderEntry& e);
    void RefreshTrees();
    void RebuildEditedMeshes();
    void Watch(detail::ColliderEntry& e);
    void Unwatch(detail::ColliderEntry& e);
    void WriteBack();
    void Detect();
    void Diff();
    void Deliver();
    void ExitAll(detail::ColliderEntry& e);
    detail::Pair* FindPair(uint64_t key);
    void Notify(detail::TriggerKind kind, GameObject* obj, Collider& other);
    void NotifySide(detail::TriggerKind kind, Collider* self, GameObject* bodyObject, Collider* other);

    Engine* engine = nullptr;

    btDbvt bodyTree;
    std::vector<detail::ColliderEntry*> movers;  // entries in the body tree
    std::vector<const btDbvtNode*> stack;        // scratch for tree walks
    std::vector<std::pair<const btDbvtNode*, float>> rayStack;
    // The world's group first; the others are keyed by their root below.
    std::vector<std::unique_ptr<detail::StaticGroup>> groups;

    std::unique_ptr<btDefaultCollisionConfiguration> dynConfig;
    std::unique_ptr<btCollisionDispatcher> dynDispatcher;
    std::unique_ptr<detail::DynamicsBroadphase> dynBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

    detail::EntryPool entryPool;
    std::vector<detail::Slot> slots;
    std::vector<detail::ColliderEntry*> meshEntries;  // watched for mesh edits
    uint64_t meshEditsSeen = 0;                       // Mesh::watchedEdits() when they were last looked at
    // What is on each watched transform: its colliders (the first; the rest
    // follow through nextOnTransform) and the group it is the root of.
    struct Watched {
        detail::ColliderEntry* colliders = nullptr;
        detail::StaticGroup* group = nullptr;
    };
    std::unordered_map<const Transform*, Watched> watched;
    std::vector<MovedTransform> moved;  // scratch
    struct FollowItem {
        Transform* transform;
        detail::StaticGroup* passed;  // the last group root passed on the way down
    };
    std::vector<FollowItem> followStack;
    std::vector<std::pair<detail::ColliderEntry*, bool>> toSettle;  // colliders to place this sync
    std::vector<detail::ColliderEntry*> loose;                      // scratch: static ones moved one by one
    uint64_t syncCount = 0;
    std::vector<std::unique_ptr<detail::BodyEntry>> bodies;
    std::vector<detail::FreeBody> freeBodies;
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<detail::BodyEntry*> dirtyBodies;  // compounds to rebuild
    std::unordered_map<const GameObject*, detail::BodyEntry*> bodyByObject;
    int dynamicBodies = 0;

    std::vector<detail::Pair> pairs;   // sorted by key
    std::vector<detail::Pair> found;   // scratch
    std::vector<detail::Pair> merged;  // scratch
    std::vector<detail::TriggerEvent> events;
    std::vector<detail::TriggerEvent> enters, stays;  // scratch for Diff
    uint32_t nextId = 1;
    bool muted = false;  // no callbacks while a scene is torn down
};

}  // namespace engine
