/*
 * Gives the engine its scalar helpers and plain value types for vectors, colours, rotations,
 * matrices and simple shapes. Small operations are inline here, and the longer ones of Color, Quat
 * and Mat4 are in Math.cpp. The types build on each other: Quat rotates a Vec3, Mat4 joins
 * translation, rotation and scale, and Ray, Plane and Bounds are made of Vec3. The normalizing
 * functions answer input too short to divide by with zero or identity, while the plain operator/
 * does not check its divisor.
 */
#pragma once
// Small vector, quaternion and matrix types for the engine.
// Space: Y up, Z forward, X right. Angles in the public API are degrees.
// Euler angles apply about z, then x, then y; a positive x angle pitches the
// forward axis down.

#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Used for lengths and squared lengths alike; against sqrMagnitude it stands for a length of about
// 0.001.
inline constexpr float kEpsilon = 1e-6f;

// NaN fails both comparisons and comes out unchanged. lo must not exceed hi.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works on a falling range: InverseLerp(10, 0, 2.5) = -7.5 / -10 = 0.75. Equal ends give 0,
// as there is no range to divide by.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Returning target itself within the last step prevents overshoot and lands on it exactly; a
// negative maxDelta moves away from it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Wraps an angle in degrees into [0, 360).
inline float WrapAngle(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which has to become 0 to stay
    // in range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
// Shortest signed difference b - a in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
    // From 350 to 10, -340 wraps to 20. From 10 to 350, 340 is above 180 and becomes -20.
    float d = WrapAngle(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vec2 normalized() const {
        float m = magnitude();
        // A vector no longer than kEpsilon becomes zero, since dividing by so small a length would
        // give a meaningless direction.
        return m > kEpsilon ? *this / m : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        t = Clamp01(t);
        return a + (b - a) * t;
    }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    // i is meant to be 0, 1 or 2; any other value also selects z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // AngleAxis and LookRotation recognize a missing direction by the zero vector returned here.
    Vec3 normalized() const {
        float m = magnitude();
        return m > kEpsilon ? *this / m : Vec3{};
    }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }

    static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping a and b flips the sign. Cross(up, forward) is right, which is how LookRotation gets
    // its right axis.
    static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).magnitude(); }
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
        t = Clamp01(t);
        return a + (b - a) * t;
    }
    // t outside [0, 1] runs past the ends: t = 2 lands as far beyond b as a lies before it.
    static constexpr Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
        Vec3 d = target - current;
        float m = d.magnitude();
        if (m <= maxDelta || m < kEpsilon) return target;
        return current + d / m * maxDelta;
    }
    // Unsigned angle in degrees between two directions.
    static float Angle(const Vec3& a, const Vec3& b) {
        // One square root of the product serves both lengths. A vanishing vector gives 0, and the
        // clamp stops rounding from pushing the cosine past 1, where acos is NaN.
        float den = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (den < 1e-15f) return 0.0f;
        return std::acos(Clamp(Dot(a, b) / den, -1.0f, 1.0f)) * kRad2Deg;
    }
    static Vec3 Min(const Vec3& a, const Vec3& b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vec3 Max(const Vec3& a, const Vec3& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
    static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
        // Dividing by the squared length lets n have any length: v = (1, 2, 0) and n = (0, 2, 0)
        // give 4 / 4 = 1 and leave (1, 0, 0). A normal too short to use returns v unchanged.
        float s = n.sqrMagnitude();
        return s < kEpsilon ? v : v - n * (Dot(v, n) / s);
    }
};
inline constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

// Defaults to opaque white, which leaves another colour unchanged under operator*. Channels are
// not clamped.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static Color Lerp(const Color& x, const Color& y, float t) {
        t = Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // h, s, v in [0, 1].
    static Color HSVToRGB(float h, float s, float v);
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
};

// A rotation stored as axis * sin(half angle) in x, y, z and cos(half angle) in w. q and -q turn
// vectors alike, yet operator== tells them apart. Nothing here enforces unit length, which
// rotating a vector needs.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    // In a * b the rotation b acts first, then a.
    constexpr Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vec3 operator*(const Vec3& v) const {
        // v' = v + 2w(u x v) + 2u x (u x v)
        Vec3 u{x, y, z};
        // For 90 degrees about up and v = (0, 0, 1): u = (0, 0.707, 0), t = (1.414, 0, 0), t * w =
        // (1, 0, 0) and Cross(u, t) = (0, 0, -1), so the sum is (1, 0, 0).
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        return m > kEpsilon ? Quat{x / m, y / m, z / m, w / m} : identity();
    }
    // Unlike conjugate(), this also holds for a quaternion that is not unit length: (0, 0, 0, 2)
    // gives w = 2 / 4 = 0.5.
    static Quat Inverse(const Quat& q) {
        float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        return n > kEpsilon ? Quat{-q.x / n, -q.y / n, -q.z / n, q.w / n} : identity();
    }
    static constexpr float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Quat AngleAxis(float degrees, const Vec3& axis);
    // Rotation about z, then x, then y (degrees).
    static Quat Euler(float x, float y, float z);
    static Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in [0, 360) for the same convention.
    Vec3 eulerAngles() const;
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::up());
    static Quat FromToRotation(const Vec3& from, const Vec3& to);
    // Slerp turns at constant speed, while Lerp is cheaper and runs faster in the middle. Both
    // clamp t and take the shorter way.
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    // Angle in degrees between two rotations.
    static float Angle(const Quat& a, const Quat& b);
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
};

// Column-major 4x4 matrix (m[col*4 + row]), as OpenGL expects.
struct Mat4 {
    // Starts as the identity. The translation column is at(0, 3) to at(2, 3), stored in m[12] to
    // m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    static Mat4 Identity() { return {}; }
    static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(const Vec3& p) const;     // with perspective divide
    Vec3 MultiplyPoint3x4(const Vec3& p) const;  // affine only
    Vec3 MultiplyVector(const Vec3& v) const;
    Vec4 Multiply(const Vec4& v) const;
    Mat4 inverse() const;
    Mat4 transposed() const;
};

struct Ray {
    Vec3 origin;
    // Not normalized here, so d in GetPoint is a distance only while this has length 1.
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float d) const { return origin + direction * d; }
};

struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;  // plane: dot(normal, p) + distance = 0
    Plane() = default;
    // Members are initialized in declaration order, so distance sees the normal already at unit
    // length; normal must stay declared first. For n = (0, 2, 0) through (0, 3, 0), normal is (0,
    // 1, 0) and distance -3, and the point (0, 5, 0) lies at 5 - 3 = 2.
    Plane(const Vec3& n, const Vec3& point) : normal(n.normalized()), distance(-Vec3::Dot(normal, point)) {}
    float GetDistanceToPoint(const Vec3& p) const { return Vec3::Dot(normal, p) + distance; }
    // A point exactly on the plane gives false.
    bool GetSide(const Vec3& p) const { return GetDistanceToPoint(p) > 0.0f; }
};

// Axis-aligned box kept as centre and half sizes. The default is a single point at the origin, so
// growing a fresh box keeps the origin inside; set center to the first point to avoid that.
struct Bounds {
    Vec3 center;
    Vec3 extents;
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool Contains(const Vec3& p) const {
        Vec3 d = p - center;
        return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
    }
    void Encapsulate(const Vec3& p) {
        // Both corners are needed before center changes, since min() and max() read center and
        // extents. A box of extents 1 about the origin that takes in (3, 0, 0) spans (-1, -1, -1)
        // to (3, 1, 1): center (1, 0, 0), extents (2, 1, 1).
        Vec3 lo = Vec3::Min(min(), p), hi = Vec3::Max(max(), p);
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    // All four edges count as inside, so a point on the border of two touching rects is in both. A
    // negative width or height contains nothing.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

}  // namespace engine
