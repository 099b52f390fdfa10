#include "content/salon/BarberCameraGuard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "src/hair/CameraMovement.h"

namespace salon::content {

using engine::Quat;
using engine::Vec3;

namespace {

// Whether the segment from a to b meets the box (slabs, one axis at a time).
bool SegmentMeetsBox(const Vec3& a, const Vec3& b, const Vec3& lo, const Vec3& hi) {
    float t0 = 0.0f, t1 = 1.0f;
    const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
    const float mins[3] = {lo.x, lo.y, lo.z}, maxs[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k) {
        const float d = to[k] - from[k];
        if (std::fabs(d) < 1e-7f) {
            if (from[k] < mins[k] || from[k] > maxs[k]) return false;
            continue;
        }
        float u = (mins[k] - from[k]) / d, v = (maxs[k] - from[k]) / d;
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

void BarberCameraGuard::GatherBoxes() const {
    const Vec3 room{clearance, clearance, clearance};
    boxes_.clear();
    shapes_.resize(keepOut.size());
    for (size_t i = 0; i < keepOut.size(); ++i) {
        const engine::MeshRenderer* r = keepOut[i].get();
        if (!r || !r->gameObject().activeInHierarchy()) continue;
        // A part's own box is kept while its mesh stays the same; only its
        // place is new each frame.
        const engine::Mesh* mesh = r->drawMesh();
        Shape& s = shapes_[i];
        if (s.mesh != mesh || !mesh || s.version != mesh->version()) {
            s.mesh = mesh;
            s.version = mesh ? mesh->version() : 0;
            s.local = mesh ? mesh->bounds() : engine::Bounds{};
        }
        const engine::Bounds b = engine::WorldBounds(s.local, r->transform().localToWorldMatrix());
        boxes_.push_back({b.min() - room, b.max() + room});
    }
}

bool BarberCameraGuard::ClearOfBoxes(const Vec3& eye, const Vec3& at) const {
    for (const Box& b : boxes_)
        if (SegmentMeetsBox(eye, at, b.lo, b.hi)) return false;
    return true;
}

bool BarberCameraGuard::Clear(const Vec3& eye, const Vec3& at) const {
    GatherBoxes();
    return ClearOfBoxes(eye, at);
}

Vec3 BarberCameraGuard::EyeAt(float pitch, float yaw, float distance) const {
    const CameraMovement* o = orbit.get();
    const Vec3 target = o && o->target ? o->target->position() : Vec3{};
    return target - (Quat::Euler(pitch, yaw, 0.0f) * Vec3::forward() * distance + (o ? o->targetOffset : Vec3{}));
}

float BarberCameraGuard::LeastClearPitch(float yaw, float pitch, float distance) const {
    const CameraMovement* o = orbit.get();
    if (!o || !o->target) return pitch;
    const Vec3 at = o->target->position();
    const float highest = static_cast<float>(o->yMaxLimit);
    // The parts stand still while the pitches are tried: their boxes are
    // found once, not once a pitch.
    GatherBoxes();
    for (float p = pitch; p < highest; p += pitchStep)
        if (ClearOfBoxes(EyeAt(p, yaw, distance), at)) return p;
    return std::max(pitch, highest);
}

void BarberCameraGuard::LateUpdate() {
    CameraMovement* o = orbit.get();
    if (!o || !o->target || keepOut.empty()) return;
    const float distance = o->currentDistance;
    // Where the orbit is easing to: a blocked goal is raised, so the orbit
    // settles where the head can be seen.
    if (const float p = LeastClearPitch(o->xDeg, o->yDeg, distance); p > o->yDeg) {
        o->yDeg = p;
        o->desiredRotation = Quat::Euler(p, o->xDeg, 0.0f);
    }
    // Where the camera is now, on its way round.
    engine::Transform& cam = transform();
    const Vec3 f = cam.forward();
    const float yaw = std::atan2(f.x, f.z) * engine::kRad2Deg;
    const float pitch = std::asin(engine::Clamp(-f.y, -1.0f, 1.0f)) * engine::kRad2Deg;
    if (Clear(cam.position(), o->target->position())) return;
    const float p = LeastClearPitch(yaw, pitch, distance);
    const Quat r = Quat::Euler(p, yaw, 0.0f);
    o->rotation = r;
    cam.SetPositionAndRotation(EyeAt(p, yaw, distance), r);
}

}  // namespace salon::content
