#include "engine/physics/PhysicsStaticTree.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/PhysicsInternal.h"

namespace engine::detail {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kBins = 16;
constexpr uint32_t kMaxLeaf = 4;
// Relative costs for the split choice: one box test against one shape's
// exact test (two quaternion turns and the test itself).
constexpr float kTraverseCost = 1.0f;
constexpr float kShapeCost = 1.5f;

// Min and max by comparison: std::fmin is an out-of-line call in libm and
// the boxes here never hold NaN.
inline float Lo(float a, float b) { return b < a ? b : a; }
inline float Hi(float a, float b) { return b > a ? b : a; }

struct Aabb {
    float lo[3] = {kInf, kInf, kInf};
    float hi[3] = {-kInf, -kInf, -kInf};
    void Grow(const float* l, const float* h) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = Lo(lo[k], l[k]);
            hi[k] = Hi(hi[k], h[k]);
        }
    }
    void Grow(const Aabb& b) { Grow(b.lo, b.hi); }
    float Area() const {
        if (!(lo[0] <= hi[0])) return 0.0f;
        const float dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
        return 2.0f * (dx * dy + dy * dz + dz * dx);
    }
};

// One shape while the tree is built: its box and centre flat, so that the
// passes over a node's range read one array front to back.
struct BuildItem {
    float lo[3], hi[3], centre[3];
    uint32_t index;  // into the unordered shapes
};

// The binary tree the four-wide nodes are gathered from.
struct BinaryNode {
    Aabb box;
    uint32_t first = 0;  // inner: the left child (the right one follows); leaf: its first shape
    uint32_t count = 0;  // shapes in a leaf; 0 for an inner node
};

inline int BinOf(float c, float lo, float toBin, int bins) {
    const int b = static_cast<int>((c - lo) * toBin);
    return b < bins - 1 ? b : bins - 1;
}

// Splits items top-down by binned surface-area cost.
std::vector<BinaryNode> BuildBinary(std::vector<BuildItem>& items, int maxDepth) {
    std::vector<BinaryNode> nodes;
    nodes.reserve(2 * items.size());
    nodes.push_back({});
    struct Task {
        uint32_t node, begin, end;
        int depth;
    };
    std::vector<Task> tasks{{0, 0, static_cast<uint32_t>(items.size()), 0}};
    while (!tasks.empty()) {
        const Task task = tasks.back();
        tasks.pop_back();
        const uint32_t count = task.end - task.begin;
        BuildItem* const first = items.data() + task.begin;
        BuildItem* const last = items.data() + task.end;
        Aabb box, centres;
        for (const BuildItem* it = first; it != last; ++it) {
            box.Grow(it->lo, it->hi);
            centres.Grow(it->centre, it->centre);
        }
        nodes[task.node].box = box;

        // All three axes binned in one pass; small ranges get fewer bins,
        // which keeps the per-node work in step with the range.
        const int bins = static_cast<int>(std::min<uint32_t>(kBins, std::max<uint32_t>(count, 2)));
        int bestAxis = -1;
        int bestBin = 0;
        float bestCost = kInf;
        float toBin[3] = {};
        const float parentArea = box.Area();
        if (count > 1 && parentArea > 0.0f) {
            Aabb binBox[3][kBins];
            uint32_t binCount[3][kBins] = {};
            for (int a = 0; a < 3; ++a) {
                const float extent = centres.hi[a] - centres.lo[a];
                toBin[a] = extent > 0.0f ? static_cast<float>(bins) / extent : 0.0f;
            }
            for (const BuildItem* it = first; it != last; ++it)
                for (int a = 0; a < 3; ++a) {
                    const int b = BinOf(it->centre[a], centres.lo[a], toBin[a], bins);
                    binBox[a][b].Grow(it->lo, it->hi);
                    ++binCount[a][b];
                }
            for (int a = 0; a < 3; ++a) {
                if (toBin[a] == 0.0f) continue;
                float rightArea[kBins];
                uint32_t rightCount[kBins];
                Aabb acc;
                uint32_t n = 0;
                for (int b = bins - 1; b > 0; --b) {
                    acc.Grow(binBox[a][b]);
                    n += binCount[a][b];
                    rightArea[b] = acc.Area();
                    rightCount[b] = n;
                }
                acc = Aabb{};
                n = 0;
                for (int b = 0; b < bins - 1; ++b) {
                    acc.Grow(binBox[a][b]);
                    n += binCount[a][b];
                    if (n == 0 || rightCount[b + 1] == 0) continue;
                    const float cost = kTraverseCost + kShapeCost *
                                                           (acc.Area() * n + rightArea[b + 1] * rightCount[b + 1]) /
                                                           parentArea;
                    if (cost < bestCost) {
                        bestCost = cost;
                        bestAxis = a;
                        bestBin = b;
                    }
                }
            }
        }

        uint32_t mid = task.begin;
        // Deep down (a degenerate spread) the split falls back to halving,
        // which bounds the depth.
        const bool halve = task.depth >= maxDepth - 32;
        if (!halve && bestAxis >= 0 && (count > kMaxLeaf || bestCost < kShapeCost * static_cast<float>(count))) {
            const int a = bestAxis;
            const float cLo = centres.lo[a], scale = toBin[a];
            BuildItem* split = std::partition(
                first, last, [&](const BuildItem& it) { return BinOf(it.centre[a], cLo, scale, bins) <= bestBin; });
            mid = static_cast<uint32_t>(split - items.data());
        } else if (count > kMaxLeaf) {
            // No useful split (shared centres, or too deep): halve along the
            // widest spread of centres.
            const float sx = centres.hi[0] - centres.lo[0], sy = centres.hi[1] - centres.lo[1],
                        sz = centres.hi[2] - centres.lo[2];
            const int a = sx >= sy && sx >= sz ? 0 : (sy >= sz ? 1 : 2);
            mid = task.begin + count / 2;
            std::nth_element(first, items.data() + mid, last,
                             [a](const BuildItem& x, const BuildItem& y) { return x.centre[a] < y.centre[a]; });
        }
        if (mid == task.begin || mid == task.end) {
            nodes[task.node].first = task.begin;
            nodes[task.node].count = count;
            continue;
        }
        const uint32_t left = static_cast<uint32_t>(nodes.size());
        nodes.push_back({});
        nodes.push_back({});
        nodes[task.node].first = left;
        nodes[task.node].count = 0;
        tasks.push_back({left + 1, mid, task.end, task.depth + 1});
        tasks.push_back({left, task.begin, mid, task.depth + 1});
    }
    return nodes;
}

// The slab test of four boxes at once, each grown by slack; bit i of the
// result is set when the ray enters box i before limit, and enter holds the
// entry distances.
inline int EnterFour(const float (&lo)[3][4], const float (&hi)[3][4], const __m128 origin[3], const __m128 inv[3],
                     __m128 slack, float limit, float enter[4]) {
    __m128 t0 = _mm_setzero_ps();
    __m128 t1 = _mm_set1_ps(limit);
    for (int a = 0; a < 3; ++a) {
        const __m128 near = _mm_mul_ps(_mm_sub_ps(_mm_sub_ps(_mm_load_ps(lo[a]), slack), origin[a]), inv[a]);
        const __m128 far = _mm_mul_ps(_mm_sub_ps(_mm_add_ps(_mm_load_ps(hi[a]), slack), origin[a]), inv[a]);
        t0 = _mm_max_ps(t0, _mm_min_ps(near, far));
        t1 = _mm_min_ps(t1, _mm_max_ps(near, far));
    }
    _mm_storeu_ps(enter, t0);
    return _mm_movemask_ps(_mm_cmple_ps(t0, t1));
}

struct RayLanes {
    __m128 origin[3], inv[3], slack;
    explicit RayLanes(const TreeRay& r) : slack(_mm_set1_ps(r.slack)) {
        for (int a = 0; a < 3; ++a) {
            origin[a] = _mm_set1_ps(r.local.origin[a]);
            inv[a] = _mm_set1_ps(r.local.inv[a]);
        }
    }
};

}  // namespace

void RayBoxOf(const ColliderEntry& e, const Vec3& position, const Quat& rotation, Vec3& lo, Vec3& hi) {
    btVector3 blo, bhi;
    e.shape->getAabb(btTransform(ToBt(rotation), ToBt(position)), blo, bhi);
    lo = FromBt(blo);
    hi = FromBt(bhi);
    const float scale = std::max(
        {1.0f, std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x), std::fabs(hi.y), std::fabs(hi.z)});
    const float pad = 1e-5f * scale;
    lo = lo - Vec3{pad, pad, pad};
    hi = hi + Vec3{pad, pad, pad};
}

void RayBoxOf(const ColliderEntry& e, Vec3& lo, Vec3& hi) { RayBoxOf(e, e.position, e.rotation, lo, hi); }

void LocalBoxOf(const ColliderEntry& e, Vec3& lo, Vec3& hi) { RayBoxOf(e, e.localPosition, e.localRotation, lo, hi); }

void MakeCurrent(ColliderEntry& e) {
    const StaticGroup* g = e.group;
    if (!g || e.stamp == g->stamp) return;
    e.position = g->position + g->rotation * e.localPosition;
    e.rotation = (g->rotation * e.localRotation).normalized();
    e.stamp = g->stamp;
}

bool LayerAccepts(const RayQuery& q, const ColliderEntry& e) {
    const int layer = e.object->layer();
    return layer >= 0 && layer < 32 && ((q.mask >> layer) & 1u);
}

namespace {
RayShape ShapeAt(const ColliderEntry& e, const Vec3& position, const Quat& rotation) {
    RayShape s;
    s.position = position;
    s.rotation = rotation;
    s.inverse = Quat::Inverse(rotation);
    s.halfExtents = e.halfExtents;
    s.centre = e.centre;
    s.radius = e.radius;
    s.halfSegment = e.halfSegment;
    s.id = e.id;
    s.kind = e.kind;
    s.axis = e.axis;
    s.trigger = e.trigger;
    s.entry = const_cast<ColliderEntry*>(&e);
    return s;
}
}  // namespace

RayShape RayShapeOf(const ColliderEntry& e) { return ShapeAt(e, e.position, e.rotation); }
RayShape LocalRayShapeOf(const ColliderEntry& e) { return ShapeAt(e, e.localPosition, e.localRotation); }

namespace {

constexpr size_t kMaxExtra = 16;  // each costs every ray a box test

template <class T>
size_t IndexOf(const std::vector<T>& shapes, const ColliderEntry& e) {
    for (size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].entry == &e) return i;
    return SIZE_MAX;
}

// The narrow test of one shape for the nearest hit, in the tree's frame.
inline void TestNearest(const RayShape& s, const TreeRay& r, RayHitRecord& best) {
    const RayQuery& q = r.local;
    if (!s.entry || (s.trigger && !q.triggers)) return;
    float t;
    Vec3 normal;
    // The shape test first: it rejects most candidates without touching
    // the object for its layer.
    if (RayTestShape(s, q.origin, q.dir, NarrowLimit(s, q, best), t, normal) && Beats(t, s.id, best) &&
        LayerAccepts(q, *s.entry))
        best = {s.entry, t, r.toWorld ? *r.toWorld * normal : normal, s.id};
}

inline void TestAll(const RayShape& s, const TreeRay& r, std::vector<RayHitRecord>& out) {
    const RayQuery& q = r.local;
    if (!s.entry || (s.trigger && !q.triggers)) return;
    float t;
    Vec3 normal;
    if (LayerAccepts(q, *s.entry) && RayTestShape(s, q.origin, q.dir, q.maxDistance, t, normal))
        out.push_back({s.entry, t, r.toWorld ? *r.toWorld * normal : normal, s.id});
}

inline bool EntersBox(const TreeRay& r, const Vec3& lo, const Vec3& hi, float limit) {
    const RayQuery& q = r.local;
    float enter = 0.0f, exit = limit;
    for (int a = 0; a < 3; ++a) {
        const float near = (lo[a] - r.slack - q.origin[a]) * q.inv[a], far = (hi[a] + r.slack - q.origin[a]) * q.inv[a];
        enter = Hi(enter, Lo(near, far));
        exit = Lo(exit, Hi(near, far));
    }
    return enter <= exit;
}

}  // namespace

void StaticTree::Added(const ColliderEntry& e) {
    if (stale_) return;
    // A collider rebuilt in place (a cut piece gets its new mesh) leaves and
    // joins again at once: it takes back the shape it left, so a cut stroke
    // neither fills the short list nor piles up dead shapes.
    if (e.treeIndex < shapes_.size() && !shapes_[e.treeIndex].entry && shapes_[e.treeIndex].id == e.id) {
        RayShape& s = shapes_[e.treeIndex];
        if (s.trigger != e.trigger) {
            // The nodes' record of what lies below would be wrong.
            stale_ = true;
            return;
        }
        s = LocalRayShapeOf(e);
        --dead_;
        Reopen(e.treeIndex);
        Replace(e.treeIndex, e);
        return;
    }
    if (extra_.size() >= kMaxExtra) {
        stale_ = true;
        return;
    }
    extra_.push_back(LocalRayShapeOf(e));
    extraBoxes_.emplace_back();
    LocalBoxOf(e, extraBoxes_.back().lo, extraBoxes_.back().hi);
}

void StaticTree::Replace(uint32_t i, const ColliderEntry& e) {
    Box now;
    LocalBoxOf(e, now.lo, now.hi);
    Box& was = boxes_[i];
    // The nodes above still hold the old box; while the new one lies inside
    // it they bound it, and a ray is only tested against a little more.
    const bool inside = now.lo.x >= was.lo.x && now.lo.y >= was.lo.y && now.lo.z >= was.lo.z && now.hi.x <= was.hi.x &&
                        now.hi.y <= was.hi.y && now.hi.z <= was.hi.z;
    if (inside) return;
    // A box out by no more than rounding (a cut piece keeps the side at its
    // root, worked out anew) widens the nodes on its way to the root.
    const float reach = std::max({1.0f, std::fabs(was.lo.x), std::fabs(was.lo.y), std::fabs(was.lo.z),
                                  std::fabs(was.hi.x), std::fabs(was.hi.y), std::fabs(was.hi.z)});
    const float tolerance = 1e-5f * reach;
    const bool near = now.lo.x >= was.lo.x - tolerance && now.lo.y >= was.lo.y - tolerance &&
                      now.lo.z >= was.lo.z - tolerance && now.hi.x <= was.hi.x + tolerance &&
                      now.hi.y <= was.hi.y + tolerance && now.hi.z <= was.hi.z + tolerance;
    if (near) {
        was = {Vec3::Min(was.lo, now.lo), Vec3::Max(was.hi, now.hi)};
        Widen(i, was);
        return;
    }
    if (extra_.size() < kMaxExtra) {
        // A collider on the move (a tool's grab box carried over the
        // scene): it waits in the short list, so the tree is neither
        // refitted each step nor stretched along its path.
        extra_.push_back(shapes_[i]);
        extraBoxes_.push_back(now);
        shapes_[i].entry = nullptr;
        Close(i);
        if (++dead_ * 4 > 3 * shapes_.size()) stale_ = true;
        return;
    }
    was = now;
    refit_ = true;
}

void StaticTree::Widen(uint32_t i, const Box& box) {
    for (uint32_t at = leafOf_[i]; at != kNoParent; at = parentOf_[at >> 2]) {
        Node& n = nodes_[at >> 2];
        const int c = static_cast<int>(at & 3);
        bool grew = false;
        for (int a = 0; a < 3; ++a) {
            if (box.lo[a] < n.lo[a][c]) {
                n.lo[a][c] = box.lo[a];
                grew = true;
            }
            if (box.hi[a] > n.hi[a][c]) {
                n.hi[a][c] = box.hi[a];
                grew = true;
            }
        }
        // A node that already held the box is held by all above it.
        if (!grew) return;
    }
}

void StaticTree::Close(uint32_t i) {
    for (uint32_t at = leafOf_[i]; at != kNoParent; at = parentOf_[at >> 2]) {
        Node& n = nodes_[at >> 2];
        const int c = static_cast<int>(at & 3);
        if (n.count[c])
            for (uint32_t k = n.child[c], end = n.child[c] + n.count[c]; k < end; ++k)
                if (shapes_[k].entry) return;
        n.open &= static_cast<uint8_t>(~(1u << c));
        if (n.open) return;
    }
}

void StaticTree::Reopen(uint32_t i) {
    for (uint32_t at = leafOf_[i]; at != kNoParent; at = parentOf_[at >> 2]) {
        Node& n = nodes_[at >> 2];
        const uint8_t bit = static_cast<uint8_t>(1u << (at & 3));
        if (n.open & bit) return;
        n.open |= bit;
    }
}

void StaticTree::Removed(const ColliderEntry& e) {
    if (stale_) return;
    if (e.treeIndex < shapes_.size() && shapes_[e.treeIndex].entry == &e) {
        shapes_[e.treeIndex].entry = nullptr;
        Close(e.treeIndex);
        // The walks pass by what has gone, so only a tree mostly gone is
        // worth building anew.
        if (++dead_ * 4 > 3 * shapes_.size()) stale_ = true;
        return;
    }
    const size_t i = IndexOf(extra_, e);
    if (i == SIZE_MAX) {
        stale_ = true;
        return;
    }
    extra_[i] = extra_.back();
    extra_.pop_back();
    extraBoxes_[i] = extraBoxes_.back();
    extraBoxes_.pop_back();
}

void StaticTree::Moved(const ColliderEntry& e) {
    if (stale_) return;
    if (e.treeIndex < shapes_.size() && shapes_[e.treeIndex].entry == &e) {
        shapes_[e.treeIndex] = LocalRayShapeOf(e);
        Replace(e.treeIndex, e);
        return;
    }
    const size_t i = IndexOf(extra_, e);
    if (i == SIZE_MAX) {
        stale_ = true;
        return;
    }
    extra_[i] = LocalRayShapeOf(e);
    LocalBoxOf(e, extraBoxes_[i].lo, extraBoxes_[i].hi);
}

void StaticTree::Refresh(const std::vector<ColliderEntry*>& members) {
    if (stale_) {
        Build(members);
        return;
    }
    if (!refit_) return;
    Refit();
    // Moving pieces apart loosens the tree; past a point a fresh build pays.
    if (Cost() > 1.5f * builtCost_ + 1.0f) Build(members);
}

void StaticTree::Build(const std::vector<ColliderEntry*>& members) {
    stale_ = false;
    refit_ = false;
    nodes_.clear();
    shapes_.clear();
    boxes_.clear();
    leafOf_.clear();
    parentOf_.clear();
    extra_.clear();
    extraBoxes_.clear();
    dead_ = 0;
    builtCost_ = 0;
    std::vector<RayShape> shapes;
    std::vector<BuildItem> items;
    for (const ColliderEntry* m : members) {
        const ColliderEntry& e = *m;
        Vec3 lo, hi;
        LocalBoxOf(e, lo, hi);
        BuildItem it;
        for (int k = 0; k < 3; ++k) {
            it.lo[k] = lo[k];
            it.hi[k] = hi[k];
            it.centre[k] = 0.5f * (lo[k] + hi[k]);
        }
        it.index = static_cast<uint32_t>(shapes.size());
        items.push_back(it);
        shapes.push_back(LocalRayShapeOf(e));
    }
    if (shapes.empty()) return;
    const std::vector<BinaryNode> binary = BuildBinary(items, kMaxDepth);

    shapes_.reserve(items.size());
    boxes_.reserve(items.size());
    for (const BuildItem& it : items) {
        shapes_.push_back(shapes[it.index]);
        boxes_.push_back({{it.lo[0], it.lo[1], it.lo[2]}, {it.hi[0], it.hi[1], it.hi[2]}});
    }
    for (size_t i = 0; i < shapes_.size(); ++i) shapes_[i].entry->treeIndex = static_cast<uint32_t>(i);
    leafOf_.assign(shapes_.size(), kNoParent);

    // Gather four-wide nodes: a node's children are the binary node's two,
    // each inner one replaced by its own two (largest first) while there is
    // room. Children are placed after their parent.
    nodes_.reserve(binary.size() / 2 + 1);
    struct Gather {
        uint32_t binary, node;
    };
    std::vector<Gather> work;
    nodes_.emplace_back();
    parentOf_.push_back(kNoParent);
    if (binary[0].count) {
        work.push_back({UINT32_MAX, 0});  // a lone leaf under the root
    } else {
        work.push_back({0, 0});
    }
    while (!work.empty()) {
        const Gather g = work.back();
        work.pop_back();
        uint32_t picks[4];
        int n = 0;
        if (g.binary == UINT32_MAX) {
            picks[n++] = 0;
        } else {
            picks[n++] = binary[g.binary].first;
            picks[n++] = binary[g.binary].first + 1;
            while (n < 4) {
                int widest = -1;
                float area = -1.0f;
                for (int i = 0; i < n; ++i)
                    if (!binary[picks[i]].count && binary[picks[i]].box.Area() > area) {
                        area = binary[picks[i]].box.Area();
                        widest = i;
                    }
                if (widest < 0) break;
                const uint32_t inner = picks[widest];
                picks[widest] = binary[inner].first;
                picks[n++] = binary[inner].first + 1;
            }
        }
        for (int i = 0; i < n; ++i) {
            const BinaryNode& b = binary[picks[i]];
            Node& node = nodes_[g.node];
            for (int a = 0; a < 3; ++a) {
                node.lo[a][i] = b.box.lo[a];
                node.hi[a][i] = b.box.hi[a];
            }
            node.live |= static_cast<uint8_t>(1u << i);
            node.open |= static_cast<uint8_t>(1u << i);
            const uint32_t slot = 4 * g.node + static_cast<uint32_t>(i);
            if (b.count) {
                node.child[i] = b.first;
                node.count[i] = static_cast<uint16_t>(b.count);
                for (uint32_t k = b.first; k < b.first + b.count; ++k) leafOf_[k] = slot;
            } else {
                const uint32_t child = static_cast<uint32_t>(nodes_.size());
                nodes_[g.node].child[i] = child;
                nodes_.emplace_back();
                parentOf_.push_back(slot);
                work.push_back({picks[i], child});
            }
        }
    }
    // Which children hold something solid: a backward pass meets children
    // before their parents.
    for (size_t i = nodes_.size(); i-- > 0;) {
        Node& n = nodes_[i];
        n.solid = 0;
        for (int c = 0; c < 4; ++c) {
            if (!(n.live >> c & 1)) continue;
            bool solid = false;
            if (n.count[c]) {
                for (uint32_t k = n.child[c]; k < n.child[c] + n.count[c]; ++k) solid = solid || !shapes_[k].trigger;
            } else {
                solid = nodes_[n.child[c]].solid != 0;
            }
            if (solid) n.solid |= static_cast<uint8_t>(1u << c);
        }
    }
    builtCost_ = Cost();
}

void StaticTree::Refit() {
    refit_ = false;
    for (size_t i = nodes_.size(); i-- > 0;) {
        Node& n = nodes_[i];
        for (int c = 0; c < 4; ++c) {
            if (!(n.live >> c & 1)) continue;
            Aabb b;
            if (n.count[c]) {
                for (uint32_t k = n.child[c]; k < n.child[c] + n.count[c]; ++k) {
                    const float lo[3] = {boxes_[k].lo.x, boxes_[k].lo.y, boxes_[k].lo.z};
                    const float hi[3] = {boxes_[k].hi.x, boxes_[k].hi.y, boxes_[k].hi.z};
                    b.Grow(lo, hi);
                }
            } else {
                const Node& sub = nodes_[n.child[c]];
                for (int s = 0; s < 4; ++s) {
                    if (!(sub.live >> s & 1)) continue;
                    const float lo[3] = {sub.lo[0][s], sub.lo[1][s], sub.lo[2][s]};
                    const float hi[3] = {sub.hi[0][s], sub.hi[1][s], sub.hi[2][s]};
                    b.Grow(lo, hi);
                }
            }
            for (int a = 0; a < 3; ++a) {
                n.lo[a][c] = b.lo[a];
                n.hi[a][c] = b.hi[a];
            }
        }
    }
}

// Expected work of a ray through the whole tree, in units of one box test.
float StaticTree::Cost() const {
    if (nodes_.empty()) return 0.0f;
    Aabb all;
    double sum = 0.0;
    for (const Node& n : nodes_)
        for (int c = 0; c < 4; ++c) {
            if (!(n.live >> c & 1)) continue;
            Aabb b;
            const float lo[3] = {n.lo[0][c], n.lo[1][c], n.lo[2][c]};
            const float hi[3] = {n.hi[0][c], n.hi[1][c], n.hi[2][c]};
            b.Grow(lo, hi);
            if (&n == &nodes_[0]) all.Grow(b);
            sum += b.Area() * (n.count[c] ? kShapeCost * n.count[c] : kTraverseCost);
        }
    const float root = all.Area();
    return root > 0.0f ? static_cast<float>(sum / root) : 0.0f;
}

void StaticTree::Nearest(const TreeRay& r, RayHitRecord& best) const {
    const RayQuery& q = r.local;
    for (size_t i = 0; i < extra_.size(); ++i)
        if (EntersBox(r, extraBoxes_[i].lo, extraBoxes_[i].hi, best.t)) TestNearest(extra_[i], r, best);
    if (nodes_.empty()) return;
    const RayLanes lanes(r);
    struct Item {
        uint32_t child;
        uint16_t count;  // a leaf's shapes; 0 for a node
        float enter;
    };
    // Up to three siblings wait per level.
    Item stack[3 * kMaxDepth + 4];
    int top = 0;
    Item at{0, 0, 0.0f};
    for (;;) {
        if (at.count) {
            for (uint32_t k = at.child, end = at.child + at.count; k < end; ++k) TestNearest(shapes_[k], r, best);
        } else {
            const Node& n = nodes_[at.child];
            float enter[4];
            // Without triggers, children holding only triggers are passed by.
            int hits = EnterFour(n.lo, n.hi, lanes.origin, lanes.inv, lanes.slack, best.t, enter) &
                       (q.triggers ? n.open : n.open & n.solid);
            if (hits) {
                // The entered children, nearest first.
                Item order[4];
                int count = 0;
                for (; hits; hits &= hits - 1) {
                    const int c = __builtin_ctz(static_cast<unsigned>(hits));
                    const Item item{n.child[c], n.count[c], enter[c]};
                    int i = count++;
                    for (; i > 0 && order[i - 1].enter > item.enter; --i) order[i] = order[i - 1];
                    order[i] = item;
                }
                for (int i = count - 1; i > 0; --i) stack[top++] = order[i];
                at = order[0];
                continue;
            }
        }
        // Next from the stack, dropping boxes entered beyond the best hit.
        for (;;) {
            if (top == 0) return;
            at = stack[--top];
            if (at.enter <= best.t) break;
        }
    }
}

void StaticTree::All(const TreeRay& r, std::vector<RayHitRecord>& out) const {
    const RayQuery& q = r.local;
    for (size_t i = 0; i < extra_.size(); ++i)
        if (EntersBox(r, extraBoxes_[i].lo, extraBoxes_[i].hi, q.maxDistance)) TestAll(extra_[i], r, out);
    if (nodes_.empty()) return;
    const RayLanes lanes(r);
    uint32_t stack[3 * kMaxDepth + 4];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        float enter[4];
        int hits = EnterFour(n.lo, n.hi, lanes.origin, lanes.inv, lanes.slack, q.maxDistance, enter) &
                   (q.triggers ? n.open : n.open & n.solid);
        for (; hits; hits &= hits - 1) {
            const int c = __builtin_ctz(static_cast<unsigned>(hits));
            if (!n.count[c]) {
                stack[top++] = n.child[c];
                continue;
            }
            for (uint32_t k = n.child[c], end = n.child[c] + n.count[c]; k < end; ++k) TestAll(shapes_[k], r, out);
        }
    }
}

int StaticTree::OverlapFour(const Node& n, const Box& q) {
    __m128 in = _mm_castsi128_ps(_mm_set1_epi32(-1));
    for (int a = 0; a < 3; ++a) {
        in = _mm_and_ps(in, _mm_cmple_ps(_mm_load_ps(n.lo[a]), _mm_set1_ps(q.hi[a])));
        in = _mm_and_ps(in, _mm_cmple_ps(_mm_set1_ps(q.lo[a]), _mm_load_ps(n.hi[a])));
    }
    return _mm_movemask_ps(in) & n.open;
}

StaticTree::Box StaticTree::bounds() const {
    Aabb all;
    if (!nodes_.empty()) {
        const Node& n = nodes_[0];
        for (int c = 0; c < 4; ++c) {
            if (!(n.live >> c & 1)) continue;
            const float lo[3] = {n.lo[0][c], n.lo[1][c], n.lo[2][c]};
            const float hi[3] = {n.hi[0][c], n.hi[1][c], n.hi[2][c]};
            all.Grow(lo, hi);
        }
    }
    for (const Box& b : extraBoxes_) {
        const float lo[3] = {b.lo.x, b.lo.y, b.lo.z};
        const float hi[3] = {b.hi.x, b.hi.y, b.hi.z};
        all.Grow(lo, hi);
    }
    return {{all.lo[0], all.lo[1], all.lo[2]}, {all.hi[0], all.hi[1], all.hi[2]}};
}

}  // namespace engine::detail
