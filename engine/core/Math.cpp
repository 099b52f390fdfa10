/*
 * Holds the longer colour, quaternion and matrix operations. Euler angles and look directions
 * become quaternions, and ToMatrix and FromMatrix convert between a quaternion and a 3x3 matrix
 * whose columns are the rotated right, up and forward axes. AngleAxis and LookRotation answer a
 * zero direction with identity, and inverse does the same for a singular matrix, so callers that
 * care must test their input first.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

// h wraps, so 1.25 and -0.75 both mean 0.25. c is the spread between the largest and smallest
// channel, x the middle one, and m lifts all three so that the largest equals v. For h = 0.25, s =
// v = 1: hp = 1.5, x = 1 - |1.5 - 1| = 0.5, sector 1, giving (0.5, 1, 0).
Color Color::HSVToRGB(float h, float s, float v) {
    h = h - std::floor(h);
    s = Clamp01(s);
    v = Clamp01(v);
    float c = v * s;
    float hp = h * 6.0f;
    float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    // A tiny negative h can round up to 1 when wrapped, making hp 6; % 6 sends it back to sector
    // 0, red.
    switch (static_cast<int>(hp) % 6) {
        case 0:
            r = c;
            g = x;
            break;
        case 1:
            r = x;
            g = c;
            break;
        case 2:
            g = c;
            b = x;
            break;
        case 3:
            g = x;
            b = c;
            break;
        case 4:
            r = x;
            b = c;
            break;
        default:
            r = c;
            b = x;
            break;
    }
    float m = v - c;
    return {r + m, g + m, b + m, 1.0f};
}

// The axis may have any length that can be normalized. The quaternion holds half the angle: 90
// degrees about up gives (0, 0.707, 0, 0.707).
Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = axis.normalized();
    if (n.sqrMagnitude() < kEpsilon) return identity();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float ex, float ey, float ez) {
    Quat qx = AngleAxis(ex, Vec3::right());
    Quat qy = AngleAxis(ey, Vec3::up());
    Quat qz = AngleAxis(ez, Vec3::forward());
    // The rightmost factor turns first; eulerAngles relies on this order.
    return (qy * qx * qz).normalized();
}

namespace {
struct M3 {
    float m[3][3];
};
// Needs a unit quaternion, so both callers normalize first.
M3 ToMatrix(const Quat& q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    M3 r{};
    r.m[0][0] = 1 - 2 * (yy + zz);
    r.m[0][1] = 2 * (xy - wz);
    r.m[0][2] = 2 * (xz + wy);
    r.m[1][0] = 2 * (xy + wz);
    r.m[1][1] = 1 - 2 * (xx + zz);
    r.m[1][2] = 2 * (yz - wx);
    r.m[2][0] = 2 * (xz - wy);
    r.m[2][1] = 2 * (yz + wx);
    r.m[2][2] = 1 - 2 * (xx + yy);
    return r;
}
// Gets one large component from the diagonal and divides the others by s, which is four times that
// component. Choosing the branch by the trace or the largest diagonal entry keeps s well away from
// zero, where division would magnify rounding. For the identity, trace = 3, s = 4 and w = 1.
Quat FromMatrix(const M3& a) {
    const auto& m = a.m;
    float trace = m[0][0] + m[1][1] + m[2][2];
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m[2][1] - m[1][2]) / s;
        q.y = (m[0][2] - m[2][0]) / s;
        q.z = (m[1][0] - m[0][1]) / s;
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        q.w = (m[2][1] - m[1][2]) / s;
        q.x = 0.25f * s;
        q.y = (m[0][1] + m[1][0]) / s;
        q.z = (m[0][2] + m[2][0]) / s;
    } else if (m[1][1] > m[2][2]) {
        float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        q.w = (m[0][2] - m[2][0]) / s;
        q.x = (m[0][1] + m[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (m[1][2] + m[2][1]) / s;
    } else {
        float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        q.w = (m[1][0] - m[0][1]) / s;
        q.x = (m[0][2] + m[2][0]) / s;
        q.y = (m[1][2] + m[2][1]) / s;
        q.z = 0.25f * s;
    }
    return q.normalized();
}
float CleanAngle(float deg) {
    float w = WrapAngle(deg);
    // Snap values that rounding left a hair below 360 back to 0.
    if (w > 359.9995f) w = 0.0f;
    return w;
}
}  // namespace

Vec3 Quat::eulerAngles() const {
    M3 r = ToMatrix(normalized());
    const auto& m = r.m;
    // In the y-x-z product m[1][2] is -sin(x). Clamping keeps a value rounded just past 1 from
    // turning asin into NaN.
    float sx = Clamp(-m[1][2], -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m[0][2], m[2][2]);
        ez = std::atan2(m[1][0], m[1][1]);
    } else {
        // Pitched 90 degrees up or down, y and z turn about the same axis and only their
        // combination can be recovered, so all of it goes into y.
        ey = std::atan2(-m[2][0], m[0][0]);
        ez = 0.0f;
    }
    return {CleanAngle(ex * kRad2Deg), CleanAngle(ey * kRad2Deg), CleanAngle(ez * kRad2Deg)};
}

// Builds the right, up and forward axes as matrix columns. The given up only settles the roll: u
// is computed again from f and r so that all three are perpendicular.
Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.normalized();
    if (f.sqrMagnitude() < kEpsilon) return identity();
    Vec3 r = Vec3::Cross(up, f);
    if (r.sqrMagnitude() < kEpsilon) {
        // Looking straight along up: pick any perpendicular right axis.
        r = Vec3::Cross(std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward(), f);
        // Crossing again turns the helper into the right axis: for f = up, the first cross gives
        // (0, 0, 1) and this one (1, 0, 0).
        r = Vec3::Cross(f, r);
    }
    r = r.normalized();
    Vec3 u = Vec3::Cross(f, r);
    M3 m{};
    m.m[0][0] = r.x;
    m.m[0][1] = u.x;
    m.m[0][2] = f.x;
    m.m[1][0] = r.y;
    m.m[1][1] = u.y;
    m.m[1][2] = f.y;
    m.m[2][0] = r.z;
    m.m[2][1] = u.z;
    m.m[2][2] = f.z;
    return FromMatrix(m);
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = Vec3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite vectors have no single axis and a vanishing cross product, so a half turn about
    // some perpendicular is used; up steps in when a lies along right.
    if (d < -0.999999f) {
        Vec3 axis = Vec3::Cross(Vec3::right(), a);
        if (axis.sqrMagnitude() < kEpsilon) axis = Vec3::Cross(Vec3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // The length of c is the sine of the angle and 1 + d is one plus its cosine; their ratio is
    // the tangent of half the angle, so normalizing gives the half-angle form without
    // trigonometry. At 90 degrees both are 1 and become 0.707. A zero input gives c = 0, d = 0 and
    // so identity.
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation, so b is flipped when needed to blend the short way round.
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    return Quat{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                a.w + (b.w * sign - a.w) * t}
        .normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    float cosTheta = Dot(a, b);
    Quat bb = b;
    if (cosTheta < 0) {
        cosTheta = -cosTheta;
        bb = {-b.x, -b.y, -b.z, -b.w};
    }
    // Close rotations make sin(theta) nearly 0, and dividing by it would lose precision; a
    // normalized Lerp is practically the same there.
    if (cosTheta > 0.9995f) return Lerp(a, bb, t);
    float theta = std::acos(Clamp(cosTheta, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + bb.x * wb, a.y * wa + bb.y * wb, a.z * wa + bb.z * wb, a.w * wa + bb.w * wb}.normalized();
}

float Quat::Angle(const Quat& a, const Quat& b) {
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    if (d >= 1.0f - 1e-7f) return 0.0f;
    return std::acos(std::min(d, 1.0f)) * 2.0f * kRad2Deg;
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= kEpsilon) return to;
    // The quotient is the share of the way to go: 30 of 90 degrees gives t = 1/3. min prevents
    // overshoot, and the return above avoids dividing by zero.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

// Scales first, then rotates, then moves: each column is a rotated axis times its scale, and the
// last column is t.
Mat4 Mat4::TRS(const Vec3& t, const Quat& q, const Vec3& s) {
    M3 r = ToMatrix(q.normalized());
    Mat4 out;
    for (int row = 0; row < 3; ++row) {
        out.at(row, 0) = r.m[row][0] * s.x;
        out.at(row, 1) = r.m[row][1] * s.y;
        out.at(row, 2) = r.m[row][2] * s.z;
        out.at(row, 3) = t[row];
    }
    out.at(3, 0) = out.at(3, 1) = out.at(3, 2) = 0;
    out.at(3, 3) = 1;
    return out;
}

// The view looks down -Z, since w becomes -z, and depth maps to [-1, 1]. With near 1 and far 3 the
// depth row is -2 and -3, so z = -1 gives -1 / 1 and z = -3 gives 3 / 3. near and far must differ,
// and aspect must not be 0.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    Mat4 p;
    float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    // A new Mat4 is the identity, and the 1 at (3, 3) would spoil w if it stayed.
    for (float& v : p.m) v = 0;
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    p.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
    p.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
    p.at(3, 2) = -1;
    return p;
}

// Keeps the identity's last row, so w stays 1 and no perspective divide is needed. Opposite planes
// must not coincide.
Mat4 Mat4::Orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4 p;
    p.at(0, 0) = 2 / (r - l);
    p.at(1, 1) = 2 / (t - b);
    p.at(2, 2) = -2 / (f - n);
    p.at(0, 3) = -(r + l) / (r - l);
    p.at(1, 3) = -(t + b) / (t - b);
    p.at(2, 3) = -(f + n) / (f - n);
    return p;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec4 Mat4::Multiply(const Vec4& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vec3 Mat4::MultiplyPoint(const Vec3& p) const {
    Vec4 r = Multiply({p.x, p.y, p.z, 1});
    // With w near 0 there is no finite point, so the undivided values are returned.
    if (std::fabs(r.w) > 1e-12f) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return {r.x, r.y, r.z};
}

Vec3 Mat4::MultiplyPoint3x4(const Vec3& p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::MultiplyVector(const Vec3& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::transposed() const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.at(i, j) = at(j, i);
    return r;
}

Mat4 Mat4::inverse() const {
    // Gauss-Jordan elimination with partial pivoting.
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = at(i, j);
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    // Turns the left half into the identity, one column at a time; the same row steps turn the
    // right half into the inverse.
    for (int c = 0; c < 4; ++c) {
        int piv = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
        // No usable pivot means the matrix is singular; identity is the only sign callers get.
        if (std::fabs(a[piv][c]) < 1e-20) return Identity();
        if (piv != c)
            for (int j = 0; j < 8; ++j) std::swap(a[c][j], a[piv][j]);
        // Copied out, like f below, because the loop overwrites the entry it is taken from.
        double d = a[c][c];
        for (int j = 0; j < 8; ++j) a[c][j] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            double f = a[r][c];
            if (f == 0) continue;
            for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
        }
    }
    Mat4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out.at(i, j) = static_cast<float>(a[i][j + 4]);
    return out;
}

}  // namespace engine
