// Overlap tests for trigger pairs. Boxes, spheres and capsules are the bulk
// of trigger work (hair pieces against blades), so their pairs get exact
// closed-form tests. A box against a triangle mesh (a blade against strands)
// walks the triangles itself: a separating-axis test drops the ones that
// cannot touch, Bullet's distance algorithm decides the rest, and the walk
// stops at the first that touches. Anything else with a mesh, and capsule
// against box, goes to Bullet's general algorithms.

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine::detail {

namespace {

using Kind = ColliderShape::Kind;

struct Frame {
    Vec3 axis[3];
};

Frame FrameOf(const Quat& q) { return {{q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()}}; }

// Separating-axis test of two oriented boxes: the 3 + 3 face normals and the
// 9 edge cross products.
bool BoxBox(const ColliderEntry& a, const ColliderEntry& b) {
    const Frame fa = FrameOf(a.rotation), fb = FrameOf(b.rotation);
    const Vec3& ha = a.halfExtents;
    const Vec3& hb = b.halfExtents;
    float r[3][3], ar[3][3];
    constexpr float kParallel = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vec3::Dot(fa.axis[i], fb.axis[j]);
            ar[i][j] = std::fabs(r[i][j]) + kParallel;
        }
    const Vec3 d = b.position - a.position;
    const float t[3] = {Vec3::Dot(d, fa.axis[0]), Vec3::Dot(d, fa.axis[1]), Vec3::Dot(d, fa.axis[2])};
    for (int i = 0; i < 3; ++i) {
        float rb = hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2];
        if (std::fabs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j];
        float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
            float rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
            float tij = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tij) > ra + rb) return false;
        }
    }
    return true;
}

float SqDistPointBox(const Vec3& p, const ColliderEntry& box) {
    const Vec3 local = Quat::Inverse(box.rotation) * (p - box.position);
    float d2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float excess = std::fabs(local[i]) - box.halfExtents[i];
        if (excess > 0.0f) d2 += excess * excess;
    }
    return d2;
}

struct Segment {
    Vec3 p, q;
};

Segment SegmentOf(const ColliderEntry& e) {
    if (e.kind != Kind::Capsule) return {e.position, e.position};
    Vec3 axis{};
    axis[e.axis] = e.halfSegment;
    const Vec3 w = e.rotation * axis;
    return {e.position - w, e.position + w};
}

// Closest distance between two segments (squared).
float SqDistSegments(const Segment& s1, const Segment& s2) {
    const Vec3 d1 = s1.q - s1.p, d2 = s2.q - s2.p, r = s1.p - s2.p;
    const float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vec3::Dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0.0f, t = 0.0f;
    if (a <= kTiny && e <= kTiny) return r.sqrMagnitude();
    if (a <= kTiny) {
        t = Clamp01(f / e);
    } else {
        const float c = Vec3::Dot(d1, r);
        if (e <= kTiny) {
            s = Clamp01(-c / a);
        } else {
            const float b = Vec3::Dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > kTiny ? Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp01((b - c) / a);
            }
        }
    }
    return ((s1.p + d1 * s) - (s2.p + d2 * t)).sqrMagnitude();
}

bool Round(Kind k) { return k == Kind::Sphere || k == Kind::Capsule; }

struct TouchCallback final : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0.0f) touching = true;
        return 0;
    }
};

// Whether a triangle (vertices in the box's frame, about its centre) meets
// the box with half extents e: separating-axis test on the box's faces, the
// triangle's normal and the nine cross products of box axes and edges.
bool TriangleMeetsBox(const btVector3 v[3], const btVector3& e) {
    for (int i = 0; i < 3; ++i) {
        const float lo = std::min(v[0][i], std::min(v[1][i], v[2][i]));
        const float hi = std::max(v[0][i], std::max(v[1][i], v[2][i]));
        if (lo > e[i] || hi < -e[i]) return false;
    }
    const btVector3 f[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    const btVector3 n = f[0].cross(f[1]);
    const float d = n.dot(v[0]);
    if (std::fabs(d) > e.x() * std::fabs(n.x()) + e.y() * std::fabs(n.y()) + e.z() * std::fabs(n.z())) return false;
    for (const btVector3& g : f) {
        // Box axis x, y, z crossed with the edge.
        const btVector3 axes[3] = {{0, -g.z(), g.y()}, {g.z(), 0, -g.x()}, {-g.y(), g.x(), 0}};
        for (const btVector3& a : axes) {
            const float p0 = a.dot(v[0]), p1 = a.dot(v[1]), p2 = a.dot(v[2]);
            const float r = e.x() * std::fabs(a.x()) + e.y() * std::fabs(a.y()) + e.z() * std::fabs(a.z());
            if (std::min(p0, std::min(p1, p2)) > r || std::max(p0, std::max(p1, p2)) < -r) return false;
        }
    }
    return true;
}

// Bullet's distance algorithm on the box and one triangle of the mesh.
bool BulletTouches(const btBoxShape& box, const btTransform& boxPose, const btTransform& meshPose, const btVector3* t,
                   float triangleMargin, float maxDistance) {
    btTriangleShape tri(t[0], t[1], t[2]);
    tri.setMargin(triangleMargin);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btDiscreteCollisionDetectorInterface::ClosestPointInput in;
    in.m_transformA = boxPose;
    in.m_transformB = meshPose;
    in.m_maximumDistanceSquared = maxDistance * maxDistance;
    btGjkPairDetector gjk(&box, &tri, &simplex, &depth);
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    return out.m_hasResult && out.m_distance <= 0.0f;
}

// Bullet's box is its core (the half extents less the margin) grown by the
// margin in every direction, and each mesh triangle is grown by the mesh's
// margin, so a triangle can touch only if it meets the box grown by the
// mesh's margin on every side. Bullet's mesh pair test looks at the
// triangles whose bounds meet the box's bounds in the mesh's frame, grown by
// the mesh's margin; nearly all of those lie outside the grown box. The few
// inside go to Bullet's distance algorithm with the shapes, poses and
// distance limit its mesh pair test uses, the box first whichever side of
// the pair it is, as there. That keeps its answers, which at a few
// millimetres are not those of exact geometry: it reports gaps of up to a
// millimetre for triangles inside the margins, and even for some that cut
// halfway into the box, so no triangle is taken as touching without it. The
// cutting game is tuned to where it reports contact.
//
// A piece has a few dozen triangles, so they are walked in order rather
// than through a triangle tree, four boxes at a time; the answer is known at
// the first that touches, and which triangles are looked at does not depend
// on the order.
bool BoxMesh(const ColliderEntry& boxEntry, const ColliderEntry& meshEntry) {
    const auto* box = static_cast<const btBoxShape*>(boxEntry.shape.get());
    const MeshTriangles& tris = *meshEntry.triangles;
    const btTransform boxPose = PoseOf(boxEntry);
    const btTransform meshPose = PoseOf(meshEntry);
    const float triangleMargin = tris.margin;
    // The triangles whose bounds meet the box's bounds in the mesh's frame.
    btVector3 lo, hi;
    box->getAabb(meshPose.inverseTimes(boxPose), lo, hi);
    const btVector3 grow(triangleMargin, triangleMargin, triangleMargin);
    lo -= grow;
    hi += grow;

    const btTransform meshToBox = boxPose.inverseTimes(meshPose);
    // The grown box holds the rounded one; a hair more keeps float rounding
    // in the frame change from dropping a triangle that grazes it.
    const float reach = box->getMargin() + triangleMargin;
    const btVector3 grown = (box->getHalfExtentsWithoutMargin() + btVector3(reach, reach, reach)) * 1.0001f;
    const float maxDistance = reach + std::min(boxEntry.breakingThreshold, meshEntry.breakingThreshold);
    // A triangle is looked at when its box meets [lo, hi]: its smallest
    // corner at most hi and its largest at least lo on every axis, as
    // Bullet's own test of a triangle's corners has it.
    const __m128 qlo[3] = {_mm_set1_ps(lo.x()), _mm_set1_ps(lo.y()), _mm_set1_ps(lo.z())};
    const __m128 qhi[3] = {_mm_set1_ps(hi.x()), _mm_set1_ps(hi.y()), _mm_set1_ps(hi.z())};
    auto meets = [&](const float* block) {
        __m128 in = _mm_castsi128_ps(_mm_set1_epi32(-1));
        for (int a = 0; a < 3; ++a) {
            in = _mm_and_ps(in, _mm_cmple_ps(_mm_loadu_ps(block + 4 * a), qhi[a]));
            in = _mm_and_ps(in, _mm_cmpge_ps(_mm_loadu_ps(block + 12 + 4 * a), qlo[a]));
        }
        return _mm_movemask_ps(in);
    };
    const int blocks = tris.blockCount();
    for (int runs = meets(tris.runs); runs; runs &= runs - 1) {
        const int first = __builtin_ctz(static_cast<unsigned>(runs)) * tris.blocksPerRun;
        const int last = std::min(blocks, first + tris.blocksPerRun);
        for (int b = first; b < last; ++b) {
            const float* block = tris.boxes() + static_cast<size_t>(b) * 24;
            for (int lanes = meets(block); lanes; lanes &= lanes - 1) {
                const int* index =
                    &tris.indices[3 * static_cast<size_t>(4 * b + __builtin_ctz(static_cast<unsigned>(lanes)))];
                btVector3 t[3] = {tris.Vertex(index[0]), tris.Vertex(index[1]), tris.Vertex(index[2])};
                const btVector3 v[3] = {meshToBox(t[0]), meshToBox(t[1]), meshToBox(t[2])};
                if (TriangleMeetsBox(v, grown) &&
                    BulletTouches(*box, boxPose, meshPose, t, triangleMargin, maxDistance))
                    return true;
            }
        }
    }
    return false;
}

bool IsTriangleMesh(const ColliderEntry& e) { return e.triangles != nullptr; }

}  // namespace

bool BoxesMayMeet(const Vec3& ca, const Vec3 (&aa)[3], const Vec3& ha, const Vec3& cb, const Vec3 (&ab)[3],
                  const Vec3& hb, float slack) {
    float r[3][3], ar[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vec3::Dot(aa[i], ab[j]);
            ar[i][j] = std::fabs(r[i][j]) + 1e-6f;
        }
    const Vec3 d = cb - ca;
    const float t[3] = {Vec3::Dot(d, aa[0]), Vec3::Dot(d, aa[1]), Vec3::Dot(d, aa[2])};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2] + slack) return false;
    for (int j = 0; j < 3; ++j)
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
            ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j] + hb[j] + slack)
            return false;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
            const float rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb + slack) return false;
        }
    }
    return true;
}

bool ShapesOverlap(ColliderEntry& a, ColliderEntry& b, btCollisionWorld& helper) {
    const Kind ka = a.kind, kb = b.kind;
    // A mesh with triangles has its shape; a blade against a strand reads
    // no more of the strand's entry than its first cache line.
    if (ka == Kind::Box && kb == Kind::Mesh && IsTriangleMesh(b) && a.shape) return BoxMesh(a, b);
    if (kb == Kind::Box && ka == Kind::Mesh && IsTriangleMesh(a) && b.shape) return BoxMesh(b, a);
    if (!a.shape || !b.shape) return false;
    if (ka == Kind::Box && kb == Kind::Box) return BoxBox(a, b);
    if (Round(ka) && Round(kb)) {
        const float r = a.radius + b.radius;
        return SqDistSegments(SegmentOf(a), SegmentOf(b)) <= r * r;
    }
    if (ka == Kind::Sphere && kb == Kind::Box) return SqDistPointBox(a.position, b) <= a.radius * a.radius;
    if (kb == Kind::Sphere && ka == Kind::Box) return SqDistPointBox(b.position, a) <= b.radius * b.radius;
    PrepareForBullet(a);
    PrepareForBullet(b);
    TouchCallback cb;
    helper.contactPairTest(a.query.get(), b.query.get(), cb);
    return cb.touching;
}

}  // namespace engine::detail
