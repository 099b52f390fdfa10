/*
 * Registers cameras with the render world and converts points between world, viewport (0 to 1
 * across the camera's rectangle) and screen pixels. Screen conversions go through the viewport
 * ones, and rays are built from viewport points, so they all rest on pixelRect() and aspect(). The
 * z of a viewport or screen point is its distance along the camera's forward axis, not a
 * depth-buffer value.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Camera::~Camera() {
    if (worldSlot >= 0 && Engine::exists())
        if (auto* w = RenderWorld::Find(Engine::current())) w->Remove(*this);
}

void Camera::OnEnable() {
    if (auto* w = RenderWorld::Of(gameObject().engine())) w->Add(*this);
}

void Camera::OnDisable() {
    if (auto* w = RenderWorld::Find(gameObject().engine())) w->Remove(*this);
}

// The first listed camera with the tag wins; null without an engine, a render world or such a
// camera.
Camera* Camera::main() {
    if (!Engine::exists()) return nullptr;
    auto* w = RenderWorld::Find(Engine::current());
    if (!w) return nullptr;
    for (Camera* c : w->cameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (!Engine::exists()) return out;
    if (auto* w = RenderWorld::Find(Engine::current())) out = w->cameras();
    // Sorts a copy, lowest depth first; the stable sort keeps cameras of equal depth in list
    // order.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::pixelRect() const {
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    // Both edges are clamped, not the width, so a rectangle hanging off the screen is cut and not
    // shifted: x -0.25 with width 0.75 on 1000 pixels covers 0 to 500.
    float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
    float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
    return {x0 * sw, y0 * sh, std::max(0.0f, x1 - x0) * sw, std::max(0.0f, y1 - y0) * sh};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return WorldToEye(t.position(), t.rotation());
}

Mat4 Camera::WorldToEye(const Vec3& position, const Quat& rotation) {
    // Our space is left-handed with +z forward; OpenGL's eye space looks down
    // -z, so the camera's pose is inverted and z mirrored.
    Mat4 camToWorld = Mat4::TRS(position, rotation, Vec3::one());
    Mat4 flip;
    flip.at(2, 2) = -1;
    return flip * camToWorld.inverse();
}

Mat4 Camera::ProjectionFor(float a) const {
    // The planes are kept positive and apart, so the projection does not divide by zero.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize;
        return Mat4::Orthographic(-h * a, h * a, -h, h, n, f);
    }
    return Mat4::Perspective(Clamp(fieldOfView, 1e-2f, 179.0f), a, n, f);
}

Mat4 Camera::projectionMatrix() const { return ProjectionFor(aspect()); }

// The conversions below work in the camera's own frame (x right, y up,
// z forward) rather than through the inverse projection, which keeps them
// exact at large distances; they agree with projectionMatrix().
Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform& t = transform();
    Vec3 local = Quat::Inverse(t.rotation()) * (world - t.position());
    float a = aspect();
    if (orthographic) {
        float h = orthographicSize > 1e-9f ? orthographicSize : 1e-9f;
        return {(local.x / (h * a) + 1) * 0.5f, (local.y / h + 1) * 0.5f, local.z};
    }
    float th = std::tan(Clamp(fieldOfView, 1e-2f, 179.0f) * kDeg2Rad * 0.5f);
    // Only a depth near zero is replaced, to avoid dividing by it. Behind the camera z stays
    // negative and mirrors x and y, so callers need the returned z to tell. With a 90 degree field
    // and aspect 2, local (5, 0, 10) gives x = (5 / 20 + 1) / 2 = 0.625.
    float z = std::fabs(local.z) > 1e-9f ? local.z : 1e-9f;
    return {(local.x / (z * th * a) + 1) * 0.5f, (local.y / (z * th) + 1) * 0.5f, local.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    Rect r = pixelRect();
    // An empty rectangle gives 0 in that direction instead of a division by zero.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    const Transform& t = transform();
    float a = aspect();
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    Vec3 local;
    if (orthographic) {
        local = {nx * orthographicSize * a, ny * orthographicSize, v.z};
    } else {
        float th = std::tan(Clamp(fieldOfView, 1e-2f, 179.0f) * kDeg2Rad * 0.5f);
        // Undoes WorldToViewportPoint: x 0.625 becomes 0.25, and 0.25 * 1 * 2 * 10 gives back 5.
        local = {nx * th * a * v.z, ny * th * v.z, v.z};
    }
    return t.position() + t.rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vec3& v) const {
    const Transform& t = transform();
    Vec3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return {origin, t.forward()};
    // Any positive depth gives the same direction in perspective. A fixed 1 keeps it independent
    // of the near plane, where a distance of 0 would leave a zero vector to normalise.
    Vec3 through = ViewportToWorldPoint({v.x, v.y, 1.0f});
    return {origin, (through - t.position()).normalized()};
}

Ray Camera::ScreenPointToRay(const Vec3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

}  // namespace engine
