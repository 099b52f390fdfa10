// Overlap tests for trigger pairs. Boxes, spheres and capsules are the bulk
// of trigger work (hair pieces against blades), so their pairs get exact
// closed-form tests; anything with a mesh, and capsule against box, goes to
// Bullet's general algorithms.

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

}  // namespace

bool ShapesOverlap(const ColliderEntry& a, const ColliderEntry& b, btCollisionWorld& helper) {
    if (!a.shape || !b.shape) return false;
    const Kind ka = a.kind, kb = b.kind;
    if (ka == Kind::Box && kb == Kind::Box) return BoxBox(a, b);
    if (Round(ka) && Round(kb)) {
        const float r = a.radius + b.radius;
        return SqDistSegments(SegmentOf(a), SegmentOf(b)) <= r * r;
    }
    if (ka == Kind::Sphere && kb == Kind::Box) return SqDistPointBox(a.position, b) <= a.radius * a.radius;
    if (kb == Kind::Sphere && ka == Kind::Box) return SqDistPointBox(b.position, a) <= b.radius * b.radius;
    TouchCallback cb;
    helper.contactPairTest(a.query.get(), b.query.get(), cb);
    return cb.touching;
}

}  // namespace engine::detail
