#pragma once
// Private to the physics library: the flat tree of a group of static
// colliders, which ray casts and the trigger step's box queries walk.
//
// Static colliders are the bulk of a scene (a hairstyle is thousands of
// them) and rarely change, so they get their own trees in one array each:
// nodes of four children, shapes copied out of their entries in leaf order.
// Walking one touches two cache lines per node where Bullet's pointer tree
// touches a separate allocation per child. A tree holds its colliders' boxes
// in its group's frame (PhysicsInternal.h), so a group that moves as one
// keeps its tree. The tree is made current lazily before it is walked:
// rebuilt when many colliders came or went, refitted when they only moved
// (rebuilt instead if refitting made it much worse, as when a collider flies
// across the scene).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine::detail {

struct ColliderEntry;

// What a ray test reads of a collider, at its pose in some frame: the world,
// or in a tree its group's frame. The inverse rotation is kept so that a test
// costs no division; it is the same value the entry's pose gives, so every
// path that tests a shape gets the same bits.
struct RayShape {
    Vec3 position;
    Quat rotation;
    Quat inverse;
    Vec3 halfExtents;       // box; a mesh's box about centre
    Vec3 centre;            // mesh: its box's centre in its own frame
    float radius = 0;       // sphere, capsule
    float halfSegment = 0;  // capsule
    uint32_t id = 0;
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    uint8_t axis = 1;  // capsule
    bool trigger = false;
    ColliderEntry* entry = nullptr;
};

// At the entry's pose in the world, or in its group's frame.
RayShape RayShapeOf(const ColliderEntry& e);
RayShape LocalRayShapeOf(const ColliderEntry& e);
// The entry's box at its pose in the world, a little larger than Bullet's so
// that a ray the exact test accepts is never lost to rounding in a box test.
void RayBoxOf(const ColliderEntry& e, Vec3& lo, Vec3& hi);
void RayBoxOf(const ColliderEntry& e, const Vec3& position, const Quat& rotation, Vec3& lo, Vec3& hi);
// The same box at the entry's pose in its group's frame.
void LocalBoxOf(const ColliderEntry& e, Vec3& lo, Vec3& hi);
// Exact ray test against one shape, in the shape's frame; t is the distance
// along the normalised direction. Meshes go to Bullet through the entry.
bool RayTestShape(const RayShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& t, Vec3& normal);
// Brings a group member's world pose up to its group's last move.
void MakeCurrent(ColliderEntry& e);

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

// A walk of a tree: the ray in the tree's frame, how far to grow each box
// for the rounding of the change of frame, and the turn that takes normals
// found in that frame to the world (none for the world's own tree). Shapes
// are tested in the tree's frame too, so a group that moved costs its rays
// nothing more.
struct TreeRay {
    const RayQuery& local;
    float slack = 0;
    const Quat* toWorld = nullptr;
};

class StaticTree {
public:
    struct Box {
        Vec3 lo, hi;
    };

    // A collider joined or left. A few changes are absorbed without a
    // rebuild (a cut hairstyle re-registers pieces every frame): newcomers
    // wait in a short list tested one by one, leavers stay in the tree as
    // dead shapes. Past a limit the next walk rebuilds.
    void Added(const ColliderEntry& e);
    void Removed(const ColliderEntry& e);
    // A collider moved within the group (its entry holds the new pose).
    void Moved(const ColliderEntry& e);
    // Makes the tree current over the group's members.
    void Refresh(const std::vector<ColliderEntry*>& members);

    void Nearest(const TreeRay& ray, RayHitRecord& best) const;
    void All(const TreeRay& ray, std::vector<RayHitRecord>& out) const;
    // Calls fn(shape) for every live collider whose box meets the query box
    // (in the group's frame), with the collider's shape in that frame.
    template <class Fn>
    void Overlapping(const Box& query, Fn&& fn) const;

    size_t shapeCount() const { return shapes_.size() - dead_ + extra_.size(); }
    // The box of the whole tree in the group's frame (empty: lo > hi).
    Box bounds() const;

private:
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
        // One bit per child with a collider still below: the walks pass by
        // what is only left by colliders that went (cut pieces hidden).
        uint8_t open = 0;
    };
    static_assert(sizeof(Node) == 128);
    static constexpr int kMaxDepth = 64;  // of the binary tree the nodes are gathered from

    void Build(const std::vector<ColliderEntry*>& members);
    void Refit();
    float Cost() const;
    // Takes shape i's new box. One that grew by rounding widens the nodes
    // above it; one that moved away goes to the short list, or, when that
    // is full, has the tree refitted before the next walk.
    void Replace(uint32_t i, const ColliderEntry& e);
    void Widen(uint32_t i, const Box& box);
    // Shape i went: the children with nothing left below close on its way
    // up. Shape i came back: those on its way up open again.
    void Close(uint32_t i);
    void Reopen(uint32_t i);
    static int OverlapFour(const Node& n, const Box& q);

    std::vector<Node> nodes_;
    std::vector<RayShape> shapes_;  // in leaf order, in the group's frame
    std::vector<Box> boxes_;        // a box holding each shape, same order
    // Where each shape hangs and each node hangs: 4 * node + child slot
    // (kNoParent for the root), so that a box can widen its way up.
    static constexpr uint32_t kNoParent = UINT32_MAX;
    std::vector<uint32_t> leafOf_;
    std::vector<uint32_t> parentOf_;
    std::vector<RayShape> extra_;   // joined since the build
    std::vector<Box> extraBoxes_;
    size_t dead_ = 0;  // shapes whose collider left (entry null)
    float builtCost_ = 0;
    bool stale_ = true;
    bool refit_ = false;
};

template <class Fn>
void StaticTree::Overlapping(const Box& q, Fn&& fn) const {
    auto meets = [&q](const Box& b) {
        return b.lo.x <= q.hi.x && q.lo.x <= b.hi.x && b.lo.y <= q.hi.y && q.lo.y <= b.hi.y && b.lo.z <= q.hi.z &&
               q.lo.z <= b.hi.z;
    };
    for (size_t i = 0; i < extra_.size(); ++i)
        if (extra_[i].entry && meets(extraBoxes_[i])) fn(extra_[i]);
    if (nodes_.empty()) return;
    uint32_t stack[3 * kMaxDepth + 4];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        for (int hits = OverlapFour(n, q); hits; hits &= hits - 1) {
            const int c = __builtin_ctz(static_cast<unsigned>(hits));
            if (!n.count[c]) {
                stack[top++] = n.child[c];
                continue;
            }
            for (uint32_t k = n.child[c], end = n.child[c] + n.count[c]; k < end; ++k)
                if (shapes_[k].entry && meets(boxes_[k])) fn(shapes_[k]);
        }
    }
}

}  // namespace engine::detail
