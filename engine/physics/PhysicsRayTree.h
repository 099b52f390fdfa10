#pragma once
// Private to the physics library: the flat tree that ray casts walk for the
// static colliders.
//
// Static colliders are the bulk of a scene (a hairstyle is thousands of
// them) and rarely change, so they get their own tree in one array: nodes
// of four children, shapes copied out of their entries in leaf order.
// Walking it touches two cache lines per node where Bullet's pointer tree
// touches a separate allocation per child. The tree is
// built lazily before a ray cast: rebuilt when many static colliders came or
// went, refitted when they only moved (rebuilt instead if refitting made it
// much worse, as when a collider flies across the scene).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine::detail {

struct ColliderEntry;
struct Slot;

// What a ray test reads of a collider. The inverse rotation is kept so that
// a test costs no division; it is the same value the entry's pose gives, so
// every path that tests a shape gets the same bits.
struct RayShape {
    Vec3 position;
    Quat rotation;
    Quat inverse;
    Vec3 halfExtents;       // box
    float radius = 0;       // sphere, capsule
    float halfSegment = 0;  // capsule
    uint32_t id = 0;
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    uint8_t axis = 1;  // capsule
    bool trigger = false;
    ColliderEntry* entry = nullptr;
};

RayShape RayShapeOf(const ColliderEntry& e);
// The entry's box in the world, a little larger than Bullet's so that a ray
// the exact test accepts is never lost to rounding in a box test.
void RayBoxOf(const ColliderEntry& e, Vec3& lo, Vec3& hi);
// Exact ray test against one shape; t is the distance along the normalised
// direction. Meshes go to Bullet through the entry.
bool RayTestShape(const RayShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& t, Vec3& normal);

struct RayQuery {
    Vec3 origin, dir, inv;
    float maxDistance = 0;
    uint32_t mask = 0;
    bool triggers = true;
};

struct RayHitRecord {
    ColliderEntry* entry = nullptr;
    float t = 0;
    Vec3 normal;
    uint32_t id = 0;
};

// Whether a hit at t on collider id beats the best so far: nearer, or as near
// and older, so that ties do not depend on the order of a walk.
inline bool Beats(float t, uint32_t id, const RayHitRecord& best) {
    return t <= best.t && (!best.entry || t < best.t || id < best.id);
}

// A mesh's ray test is run over the whole query length (within the mesh's
// box), not cut at the best hit so far: Bullet's result depends on the
// segment it is given, and this way a mesh hit is the same whichever order
// the colliders are met in.
inline float NarrowLimit(const RayShape& s, const RayQuery& q, const RayHitRecord& best) {
    return s.kind == ColliderShape::Kind::Mesh ? q.maxDistance : best.t;
}

bool LayerAccepts(const RayQuery& q, const ColliderEntry& e);

class RayTree {
public:
    // A static collider joined or left. A few changes are absorbed without a
    // rebuild (a cut hairstyle re-registers pieces every frame): newcomers
    // wait in a short list tested one by one, leavers stay in the tree as
    // dead shapes. Past a limit the next ray cast rebuilds.
    void Added(const ColliderEntry& e);
    void Removed(const ColliderEntry& e);
    // A static collider moved (its entry holds the new pose).
    void Moved(const ColliderEntry& e);
    // Makes the tree current; members are the static entries among slots.
    void Refresh(const std::vector<Slot>& slots);

    void Nearest(const RayQuery& q, RayHitRecord& best) const;
    void All(const RayQuery& q, std::vector<RayHitRecord>& out) const;

    size_t shapeCount() const { return shapes_.size() - dead_ + extra_.size(); }

private:
    struct Box {
        Vec3 lo, hi;
    };
    // Four children per node, their boxes laid out axis by axis so that one
    // pass of 4-wide instructions tests all four against the ray. A binary
    // tree's walk spends most of its time on branches it cannot predict;
    // four-wide nodes halve the depth and the number of nodes a ray visits.
    struct alignas(64) Node {
        float lo[3][4] = {};  // [axis][child]
        float hi[3][4] = {};
        uint32_t child[4] = {};  // an inner child's node, or a leaf's first shape
        uint16_t count[4] = {};  // a leaf's shapes; 0 for an inner child
        uint8_t live = 0;        // one bit per child slot in use
        uint8_t solid = 0;       // one bit per child with a non-trigger below
    };
    static_assert(sizeof(Node) == 128);
    static constexpr int kMaxDepth = 64;  // of the binary tree the nodes are gathered from

    void Build(const std::vector<Slot>& slots);
    void Refit();
    float Cost() const;
    // Takes shape i's new box; refits later only if it grew.
    void Replace(uint32_t i, const ColliderEntry& e);

    std::vector<Node> nodes_;
    std::vector<RayShape> shapes_;  // in leaf order
    std::vector<Box> boxes_;        // a box holding each shape, same order
    std::vector<RayShape> extra_;   // joined since the build
    std::vector<Box> extraBoxes_;
    size_t dead_ = 0;  // shapes whose collider left (entry null)
    float builtCost_ = 0;
    bool stale_ = true;
    bool refit_ = false;
};

}  // namespace engine::detail
