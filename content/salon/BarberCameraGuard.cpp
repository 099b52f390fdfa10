#include "content/salon/BarberCameraGuard.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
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

// Directions from the head's centre the hair's outermost points are kept
// for: the faces of a cube round the head, each cut into a grid, a cell
// about 15 degrees across. Any hair point lies within a cell's width of its
// cell's kept point, so the bound errs by about a centimetre for hair 30 cm
// out.
constexpr int kGrid = 6;
constexpr int kCells = 6 * kGrid * kGrid;

int CellOf(const Vec3& p) {
    const float ax = std::fabs(p.x), ay = std::fabs(p.y), az = std::fabs(p.z);
    int face;
    float u, v, m;
    if (ax >= ay && ax >= az) face = p.x > 0 ? 0 : 1, u = p.y, v = p.z, m = ax;
    else if (ay >= az) face = p.y > 0 ? 2 : 3, u = p.x, v = p.z, m = ay;
    else face = p.z > 0 ? 4 : 5, u = p.x, v = p.y, m = az;
    const auto at = [m](float w) {
        return std::min(kGrid - 1, std::max(0, static_cast<int>((w / m * 0.5f + 0.5f) * kGrid)));
    };
    return (face * kGrid + at(u)) * kGrid + at(v);
}

}  // namespace

void BarberCameraGuard::OnEnable() {
    // A new visit to the chair may bring another customer's hair.
    hairRoot_ = nullptr;
}

void BarberCameraGuard::GatherHair() const {
    engine::Transform* root = hair ? hair() : nullptr;
    if (!root) {
        hairRoot_ = nullptr;
        hairLocal_.clear();
        hairWorld_.clear();
        return;
    }
    if (hairRoot_.get() != root) {
        hairRoot_ = root;
        std::vector<Vec3> far(kCells);
        std::vector<float> reach(far.size(), -1.0f);
        const engine::Mat4 toRoot = root->worldToLocalMatrix();
        for (engine::MeshFilter* mf : root->gameObject().GetComponentsInChildren<engine::MeshFilter>(true)) {
            const engine::Mesh* mesh = mf->sharedMesh().get();
            if (!mesh) continue;
            const engine::Mat4 m = toRoot * mf->transform().localToWorldMatrix();
            for (const Vec3& v : mesh->vertices) {
                const Vec3 p = m.MultiplyPoint3x4(v);
                const float d = p.sqrMagnitude();
                if (d < 1e-10f) continue;
                const int c = CellOf(p);
                if (d > reach[static_cast<size_t>(c)]) {
                    reach[static_cast<size_t>(c)] = d;
                    far[static_cast<size_t>(c)] = p;
                }
            }
        }
        hairLocal_.clear();
        for (size_t c = 0; c < far.size(); ++c)
            if (reach[c] >= 0.0f) hairLocal_.push_back(far[c]);
    }
    hairWorld_.clear();
    for (const Vec3& p : hairLocal_) hairWorld_.push_back(root->TransformPoint(p));
}

Vec3 BarberCameraGuard::OutOfHair(const Vec3& eye, const Vec3& forward) const {
    if (hairWorld_.empty()) return eye;
    const engine::Camera* cam = gameObject().GetComponent<engine::Camera>();
    // Points within a cell's width of a kept one may lie a little nearer.
    constexpr float kCellSlack = 0.012f;
    const float room = (cam ? cam->nearClipPlane : 0.0f) + hairRoom + kCellSlack;
    float nearest = std::numeric_limits<float>::infinity();
    for (const Vec3& p : hairWorld_) nearest = std::min(nearest, Vec3::Dot(p - eye, forward));
    return nearest < room ? eye - forward * (room - nearest) : eye;
}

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
    const Vec3 forward = Quat::Euler(pitch, yaw, 0.0f) * Vec3::forward();
    return OutOfHair(target - (forward * distance + (o ? o->targetOffset : Vec3{})), forward);
}

float BarberCameraGuard::LeastClearPitch(float yaw, float pitch, float distance) const {
    const CameraMovement* o = orbit.get();
    if (!o || !o->target) return pitch;
    const Vec3 at = o->target->position();
    const float highest = static_cast<float>(o->yMaxLimit);
    // The parts and the hair stand still while the pitches are tried: they
    // are found once, not once a pitch.
    GatherBoxes();
    GatherHair();
    for (float p = pitch; p < highest; p += pitchStep)
        if (ClearOfBoxes(EyeAt(p, yaw, distance), at)) return p;
    return std::max(pitch, highest);
}

void BarberCameraGuard::Keep() {
    CameraMovement* o = orbit.get();
    if (!o || !o->target) return;
    const float distance = o->currentDistance;
    // Where the orbit is easing to: a blocked goal is raised, so the orbit
    // settles where the head can be seen.
    if (!keepOut.empty())
        if (const float p = LeastClearPitch(o->xDeg, o->yDeg, distance); p > o->yDeg) {
            o->yDeg = p;
            o->desiredRotation = Quat::Euler(p, o->xDeg, 0.0f);
        }
    // Where the camera is now, on its way round: out of the hair along its
    // line of sight, then over any part of the chair in the way.
    engine::Transform& cam = transform();
    const Vec3 f = cam.forward();
    GatherBoxes();
    GatherHair();
    const Vec3 eye = OutOfHair(cam.position(), f);
    if (ClearOfBoxes(eye, o->target->position())) {
        if (Vec3::Distance(eye, cam.position()) > 0.0f) cam.SetPosition(eye);
        return;
    }
    const float yaw = std::atan2(f.x, f.z) * engine::kRad2Deg;
    const float pitch = std::asin(engine::Clamp(-f.y, -1.0f, 1.0f)) * engine::kRad2Deg;
    const float p = LeastClearPitch(yaw, pitch, distance);
    const Quat r = Quat::Euler(p, yaw, 0.0f);
    o->rotation = r;
    cam.SetPositionAndRotation(EyeAt(p, yaw, distance), r);
}

}  // namespace salon::content
