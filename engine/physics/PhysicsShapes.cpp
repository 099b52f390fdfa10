// Bullet shapes for the colliders, and exact ray tests against them.

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/render/Mesh.h"

namespace engine::detail {

namespace {

// Floor for half extents and radii, so a box side of size 0 or a zero radius still gives Bullet a
// shape with some thickness.
constexpr float kMinExtent = 1e-5f;
// Bullet keeps a collision margin inside boxes; small pieces need a small one
// or their corners round off.
constexpr float kBoxMarginMax = 0.04f;
// Shared by convex hulls and triangle meshes. For meshes BoxMesh gets it through
// MeshTriangles::margin.
constexpr float kHullMargin = 0.001f;
constexpr int kHullReduceAbove = 64;

Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxComponent(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// Needs at least one point, because it takes the address of points[0]; BuildMesh has already
// returned if the vertex list is empty. Bullet's hull copies the points, so neither the vector nor
// the reducer has to outlive this call.
std::unique_ptr<btCollisionShape> BuildHull(const std::vector<btVector3>& points) {
    auto hull = std::make_unique<btConvexHullShape>(&points[0].x(), static_cast<int>(points.size()), sizeof(btVector3));
    hull->setMargin(kHullMargin);
    if (static_cast<int>(points.size()) > kHullReduceAbove) {
        // Many-point hulls make every contact and ray test slow; keep the outline.
        btShapeHull reducer(hull.get());
        // Fewer than four vertices cannot enclose a volume, so such a result falls through to the
        // full hull, as a failed reduction does.
        if (reducer.buildHull(kHullMargin) && reducer.numVertices() >= 4) {
            auto reduced = std::make_unique<btConvexHullShape>(&reducer.getVertexPointer()[0].x(),
                                                               reducer.numVertices(), sizeof(btVector3));
            reduced->setMargin(kHullMargin);
            return reduced;
        }
    }
    // Drops the points that are not corners of the hull, which support queries would otherwise
    // scan each time.
    hull->optimizeConvexHull();
    return hull;
}

// Bakes the scale into the vertices and fills e.shape, plus e.triangles when the mesh stays
// concave. If nothing usable is found both stay null, and ShapesOverlap and RayTestEntry then
// answer false.
void BuildMesh(ColliderEntry& e, const Vec3& scale) {
    const Mesh* mesh = e.desc.mesh.get();
    const char* who = e.owner ? e.owner->name().c_str() : "?";
    if (!mesh || mesh->vertices.empty() || mesh->indexCount() < 3) {
        Log::Warning(std::string("mesh collider on '") + who + "' has no triangles; it collides with nothing");
        return;
    }
    bool convex = e.desc.convex;
    // Bullet's triangle mesh shape is meant for objects that do not move, hence the switch to a
    // hull for dynamic bodies.
    if (!convex && e.role == Role::Dynamic) {
        Log::WarningOnce(std::string("mesh collider on '") + who +
                         "' moves with a dynamic body; its convex hull is used instead of its triangles");
        convex = true;
    }
    const size_t nv = mesh->vertices.size();
    if (convex) {
        std::vector<btVector3> points;
        points.reserve(nv);
        // A mirroring scale needs no care here: a hull is built from points alone and has no
        // winding.
        for (const Vec3& v : mesh->vertices) points.push_back(ToBt(Vec3::Scale(v, scale)));
        e.shape = BuildHull(points);
        return;
    }
    // A mirroring scale turns the winding over; keep front faces in front.
    const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    // Counted before anything is allocated, because MeshTriangles::Make sizes its one block for
    // exactly this many triangles.
    size_t bad = 0, good = 0;
    for (const auto& sub : mesh->subMeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            if (sub[i] >= nv || sub[i + 1] >= nv || sub[i + 2] >= nv) ++bad;
            else ++good;
        }
    if (bad)
        Log::Error(std::string("mesh collider on '") + who + "': " + std::to_string(bad) +
                   " triangles index past the vertex list and were left out");
    if (!good) return;
    // Every vertex is copied, even unused ones, so the mesh's indices stay valid without
    // remapping.
    MeshTriangles::Ptr tris = MeshTriangles::Make(static_cast<int>(good), static_cast<int>(nv));
    for (size_t i = 0; i < nv; ++i) {
        const Vec3 v = Vec3::Scale(mesh->vertices[i], scale);
        tris->vertices[3 * i] = v.x;
        tris->vertices[3 * i + 1] = v.y;
        tris->vertices[3 * i + 2] = v.z;
    }
    // The box of the vertices the triangles use: what Bullet would find by
    // walking the triangles, handed to it so that it does not.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    // Write cursor into the index array. It advances three ints per accepted triangle and so ends
    // exactly at 3 * good.
    int* index = tris->indices;
    auto use = [&](uint32_t i) {
        // Reads back the scaled copy, so the vertex loop above has to run first.
        const btVector3 v = tris->Vertex(static_cast<int>(i));
        lo.setMin(v);
        hi.setMax(v);
        *index++ = static_cast<int>(i);
    };
    for (const auto& sub : mesh->subMeshes) {
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            uint32_t a = sub[i], b = sub[i + 1], c = sub[i + 2];
            // Must reject the same triangles as the counting pass; accepting more would write past
            // the index array.
            if (a >= nv || b >= nv || c >= nv) continue;
            if (mirrored) std::swap(b, c);
            use(a);
            use(b);
            use(c);
        }
    }
    tris->lo = lo;
    tris->hi = hi;
    const int count = tris->triangleCount();
    // Runs over all lanes, including the padding of the last block. With 5 triangles there are 2
    // blocks and 8 lanes; lanes 5 to 7 keep an inverted box (low large, high negative), which
    // fails the comparisons in BoxMesh, so no index past the end is read.
    for (int k = 0; k < tris->blockCount() * 4; ++k) {
        // A block is 24 floats: four lows for x, y and z, then four highs for each. Triangle 6 is
        // lane 2 of block 1, with its lowest y at float 6 and its highest y at float 18.
        float* block = &tris->boxes()[static_cast<size_t>(k / 4) * 24];
        const int lane = k % 4;
        for (int a = 0; a < 3; ++a) {
            float l = BT_LARGE_FLOAT, h = -BT_LARGE_FLOAT;
            if (k < count)
                for (int c = 0; c < 3; ++c) {
                    const float v = tris->vertices[3 * static_cast<size_t>(tris->indices[3 * k + c]) + a];
                    l = std::min(l, v);
                    h = std::max(h, v);
                }
            block[4 * a + lane] = l;
            block[12 + 4 * a + lane] = h;
        }
    }
    // Bounds each run of blocks, in the same 24-float layout so that BoxMesh can use one test for
    // both levels. With 5 blocks and 2 per run, the runs cover blocks 0-1, 2-3 and 4, and the
    // fourth is empty and keeps an inverted box.
    for (int run = 0; run < 4; ++run) {
        const int first = run * tris->blocksPerRun;
        const int last = std::min(tris->blockCount(), first + tris->blocksPerRun);
        for (int a = 0; a < 3; ++a) {
            float l = BT_LARGE_FLOAT, h = -BT_LARGE_FLOAT;
            for (int b = first; b < last; ++b)
                for (int lane = 0; lane < 4; ++lane) {
                    l = std::min(l, tris->boxes()[static_cast<size_t>(b) * 24 + 4 * a + lane]);
                    h = std::max(h, tris->boxes()[static_cast<size_t>(b) * 24 + 12 + 4 * a + lane]);
                }
            tris->runs[4 * a + run] = l;
            tris->runs[12 + 4 * a + run] = h;
        }
    }
    // Bullet keeps pointers to these indices and vertices and does not copy them, so the
    // MeshTriangles block must outlive the shape.
    tris->array = std::make_unique<btTriangleIndexVertexArray>(count, tris->indices, static_cast<int>(3 * sizeof(int)),
                                                               static_cast<int>(nv), tris->vertices,
                                                               static_cast<int>(3 * sizeof(float)));
    // Has to come before the shape is constructed, since the constructor is what asks for the box.
    tris->array->setPremadeAabb(lo, hi);
    // The last argument puts off building Bullet's triangle tree. BoxMesh never needs it;
    // PrepareForBullet builds it when a general query does.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(tris->array.get(), true, false);
    shape->setMargin(kHullMargin);
    tris->margin = shape->getMargin();
    // Only ownership moves; the block stays at its address, so the pointers held by the array and
    // the shape remain good.
    e.triangles = std::move(tris);
    e.shape = std::move(shape);
}

}  // namespace

// Puts the header, boxes, indices and vertices in one allocation, in that order. The arrays are
// left unfilled for the caller; only the header is constructed.
MeshTriangles::Ptr MeshTriangles::Make(int triangleCount, int vertexCount) {
    static_assert(offsetof(MeshTriangles, runs) == 32 && sizeof(float[24]) == 96,
                  "the counts and the run boxes fill the block's first two cache lines");
    // The header on a cache line, then the arrays, each on a 16-byte boundary.
    constexpr size_t kAlign = 16;
    auto up = [](size_t n) { return (n + kAlign - 1) / kAlign * kAlign; };
    // Rounded up to whole blocks of four: 5 triangles take 2 blocks.
    const size_t blocks = static_cast<size_t>(triangleCount + 3) / 4;
    const size_t head = kMeshTrianglesHead;
    // A block is 96 bytes, already a multiple of 16, so the indices after it need no padding.
    const size_t boxBytes = blocks * 24 * sizeof(float);
    const size_t indexBytes = up(3 * static_cast<size_t>(triangleCount) * sizeof(int));
    const size_t vertexBytes = 3 * static_cast<size_t>(vertexCount) * sizeof(float);
    std::byte* raw =
        static_cast<std::byte*>(::operator new (head + boxBytes + indexBytes + vertexBytes, std::align_val_t{64}));
    Ptr t(new (raw) MeshTriangles());
    t->triangles = triangleCount;
    t->vertexCount = vertexCount;
    // Rounded up so that four runs cover all the blocks: 9 blocks give 3 per run.
    t->blocksPerRun = static_cast<int>(std::max<size_t>(1, (blocks + 3) / 4));
    t->indices = reinterpret_cast<int*>(raw + head + boxBytes);
    t->vertices = reinterpret_cast<float*>(raw + head + boxBytes + indexBytes);
    return t;
}

// The memory came from aligned operator new, so the destructor is called by hand and the block is
// released with the same alignment.
void MeshTriangles::Free::operator()(MeshTriangles* t) const {
    t->~MeshTriangles();
    ::operator delete (static_cast<void*>(t), std::align_val_t{64});
}

void BuildShape(ColliderEntry& e, const Vec3& lossyScale) {
    // Released from user to used: the query object points at the shape, and a mesh shape points
    // into the triangle block.
    e.query.reset();
    e.shape.reset();
    e.triangles.reset();
    e.scale = lossyScale;
    e.meshVersion = e.desc.mesh ? e.desc.mesh->version() : 0;
    const Vec3 s = Abs(lossyScale);
    switch (e.desc.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 h = Vec3::Scale(Abs(e.desc.size), s) * 0.5f;
            h = Vec3::Max(h, Vec3{kMinExtent, kMinExtent, kMinExtent});
            e.halfExtents = h;
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // A fifth of the thinnest half extent, capped: 0.05 gives a margin of 0.01, and from
            // 0.2 upwards it stays at 0.04.
            box->setMargin(std::min(kBoxMarginMax, 0.2f * std::min(h.x, std::min(h.y, h.z))));
            e.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot become an ellipsoid, so the largest scale component sets the radius.
            e.radius = std::max(kMinExtent, std::fabs(e.desc.radius) * MaxComponent(s));
            e.shape = std::make_unique<btSphereShape>(e.radius);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(e.desc.direction, 0, 2);
            float along = s[axis];
            // The larger of the two cross scales sets the radius. Height 2, radius 0.5 and scale
            // (1, 3, 2) along y give radius 1, total height 6 and half segment 2.
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            e.axis = static_cast<uint8_t>(axis);
            e.radius = std::max(kMinExtent, std::fabs(e.desc.radius) * across);
            // The total is never less than two radii, so the segment cannot go negative; a short
            // capsule becomes a sphere.
            float total = std::max(std::fabs(e.desc.height) * along, 2.0f * e.radius);
            e.halfSegment = 0.5f * (total - 2.0f * e.radius);
            // Bullet's capsule height is the distance between the cap centres, without the caps.
            float seg = 2.0f * e.halfSegment;
            if (axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(e.radius, seg);
            else if (axis == 1) e.shape = std::make_unique<btCapsuleShape>(e.radius, seg);
            else e.shape = std::make_unique<btCapsuleShapeZ>(e.radius, seg);
            break;
        }
        case ColliderShape::Kind::Mesh:
            BuildMesh(e, lossyScale);
            break;
    }
    if (!e.shape) return;
    // Cached for BoxMesh, which takes the smaller of the two entries' thresholds for its distance
    // limit.
    e.breakingThreshold = e.shape->getContactBreakingThreshold(gContactBreakingThreshold);
    if (e.kind == ColliderShape::Kind::Mesh) {
        // The box a blade is first checked against.
        btVector3 lo, hi;
        // With the identity pose this is the box in the shape's own frame, margin included.
        e.shape->getAabb(btTransform::getIdentity(), lo, hi);
        e.centre = FromBt((lo + hi) * 0.5f);
        e.halfExtents = FromBt((hi - lo) * 0.5f);
    }
}

// Makes the entry usable by Bullet's general queries. The tree and the query object are built once
// and kept until BuildShape runs again, while the pose is refreshed on each call. The entry must
// have a shape.
void PrepareForBullet(ColliderEntry& e) {
    if (e.triangles && !e.triangles->tree) {
        static_cast<btBvhTriangleMeshShape*>(e.shape.get())->buildOptimizedBvh();
        e.triangles->tree = true;
    }
    if (!e.query) {
        e.query = std::make_unique<btCollisionObject>();
        e.query->setCollisionShape(e.shape.get());
        // A raw pointer, so the entry has to stay at this address as long as the query object is
        // in use.
        e.query->setUserPointer(&e);
    }
    e.query->setWorldTransform(PoseOf(e));
}

namespace {

// Slab test in the box's frame: the ray is inside the box between the last entry and the first
// exit over the three axes. From (-5, 0, 0) along +x with half extents 1, x gives 4 and 6, so t is
// 4 and the normal is -x.
bool RayBox(const Vec3& o, const Vec3& d, const Vec3& h, float maxDistance, float& t, Vec3& n) {
    float tNear = -INFINITY, tFar = INFINITY;
    int nearAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it only has to lie between
        // them; this also avoids dividing by zero.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // Strictly greater, so on an exact edge hit the earlier axis supplies the normal.
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    // Starting inside (or the box behind the origin) is no hit.
    if (nearAxis < 0 || tNear < 0.0f || tNear > maxDistance) return false;
    t = tNear;
    n = Vec3{};
    n[nearAxis] = d[nearAxis] > 0 ? -1.0f : 1.0f;
    return true;
}

// Solves the quadratic for a sphere at the origin and a unit direction. From (0, 0, -5) along +z
// with r = 1: b = -5, c = 24, disc = 1, and the nearer root is 5 - 1 = 4.
bool RaySphere(const Vec3& o, const Vec3& d, float r, float maxDistance, float& t) {
    float b = Vec3::Dot(o, d);
    float c = o.sqrMagnitude() - r * r;
    if (c < 0.0f) return false;  // inside
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    float hit = -b - std::sqrt(disc);
    if (hit < 0.0f || hit > maxDistance) return false;
    t = hit;
    return true;
}

// Capsule along local axis with cap centres at +-hs on it.
bool RayCapsule(const Vec3& o, const Vec3& d, int axis, float hs, float r, float maxDistance, float& t, Vec3& n) {
    Vec3 a{}, b{};
    a[axis] = -hs;
    b[axis] = hs;
    auto closestOnSegment = [&](const Vec3& p) {
        Vec3 q{};
        q[axis] = Clamp(p[axis], -hs, hs);
        return q;
    };
    // Starting outside the capsule also means outside both cap spheres, and any cap hit buried in
    // the body comes after a nearer surface hit. That is why taking the smallest hit below is
    // enough.
    if ((o - closestOnSegment(o)).sqrMagnitude() < r * r) return false;  // inside
    float best = INFINITY;
    // The side: a cylinder about the axis.
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    float qa = d[u] * d[u] + d[v] * d[v];
    // A ray running along the axis cannot meet the side; only the caps are left to test.
    if (qa > 1e-12f) {
        float qb = o[u] * d[u] + o[v] * d[v];
        float qc = o[u] * o[u] + o[v] * o[v] - r * r;
        float disc = qb * qb - qa * qc;
        if (disc >= 0.0f) {
            // Divided by qa because only the part of the direction across the axis counts here,
            // and that is not of unit length.
            float hit = (-qb - std::sqrt(disc)) / qa;
            float along = o[axis] + d[axis] * hit;
            if (hit >= 0.0f && along >= -hs && along <= hs) best = hit;
        }
    }
    for (const Vec3& cap : {a, b}) {
        float hit;
        if (RaySphere(o - cap, d, r, INFINITY, hit) && hit < best) best = hit;
    }
    if (!(best <= maxDistance)) return false;
    t = best;
    Vec3 p = o + d * t;
    // Points from the nearest point of the segment to the hit, which gives the right normal on
    // both the side and the caps.
    n = (p - closestOnSegment(p)).normalized();
    return true;
}

// The stretch [enter, exit] of the ray within maxDistance that lies in the
// shape's box; false when there is none.
bool ClipToBox(const RayShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& enter, float& exit) {
    Vec3 lo, hi;
    RayBoxOf(*s.entry, s.position, s.rotation, lo, hi);
    // Starting at 0 rather than minus infinity keeps the stretch in front of the origin, and a ray
    // that begins inside the box enters at 0.
    enter = 0.0f;
    exit = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (dir[i] == 0.0f) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
            continue;
        }
        const float inv = 1.0f / dir[i];
        float t1 = (lo[i] - origin[i]) * inv, t2 = (hi[i] - origin[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
    }
    return enter <= exit;
}

}  // namespace

// Expects a unit direction. On a miss t and normal are left untouched.
bool RayTestShape(const RayShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& t, Vec3& normal) {
    if (s.kind == ColliderShape::Kind::Mesh) {
        const ColliderEntry& e = *s.entry;
        // Bullet gets only the stretch of the ray inside the mesh's box: on a
        // segment kilometres long its convex cast loses the precision to
        // tell a hit from a near miss.
        float enter, exit;
        if (!ClipToBox(s, origin, dir, maxDistance, enter, exit)) return false;
        btVector3 from = ToBt(origin + dir * enter), to = ToBt(origin + dir * exit);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        // Triangles are hit only from the front, which is why BuildMesh swaps the winding for
        // mirroring scales.
        cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
        PrepareForBullet(*s.entry);
        // Replaces the entry's pose, just set by PrepareForBullet, with the one in s that
        // ClipToBox used, so the clipping and the cast agree.
        e.query->setWorldTransform(btTransform(ToBt(s.rotation), ToBt(s.position)));  // in the shape's frame
        btCollisionWorld::rayTestSingle(fromT, toT, e.query.get(), e.shape.get(), e.query->getWorldTransform(), cb);
        // A hit at the very start means the ray began inside a hull (a
        // stretch that starts later starts outside the box, so outside it).
        if (!cb.hasHit() || cb.m_closestHitFraction <= 0.0f) return false;
        // The fraction is of the clipped stretch: entering at 10, leaving at 12 and a fraction of
        // 0.25 give t = 10.5.
        t = enter + cb.m_closestHitFraction * (exit - enter);
        normal = FromBt(cb.m_hitNormalWorld.normalized());
        return true;
    }
    // Rotation keeps lengths, so a distance found in the shape's frame is also the distance in the
    // world; only the normal has to be turned back.
    const Vec3 o = s.inverse * (origin - s.position);
    const Vec3 d = s.inverse * dir;
    Vec3 n{};
    bool hit = false;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            hit = RayBox(o, d, s.halfExtents, maxDistance, t, n);
            break;
        case ColliderShape::Kind::Sphere:
            hit = RaySphere(o, d, s.radius, maxDistance, t);
            if (hit) n = (o + d * t).normalized();
            break;
        case ColliderShape::Kind::Capsule:
            hit = RayCapsule(o, d, s.axis, s.halfSegment, s.radius, maxDistance, t, n);
            break;
        case ColliderShape::Kind::Mesh:
            break;
    }
    if (hit) normal = s.rotation * n;
    return hit;
}

bool RayTestEntry(const ColliderEntry& e, const Vec3& origin, const Vec3& dir, float maxDistance, float& t,
                  Vec3& normal) {
    if (!e.shape) return false;
    return RayTestShape(RayShapeOf(e), origin, dir, maxDistance, t, normal);
}

}  // namespace engine::detail
