/*
 * Drapes a mesh by treating its vertices as particles joined along the triangle edges. Build
 * merges vertices that share a place, picks the pinned ones and measures the edges. LateUpdate
 * then decides whether the cloth needs stepping at all, splits the frame into calls to Simulate
 * and writes the result back into the mesh. Particles are kept in world space, so when the object
 * moves the pinned ones go with it at once and the rest are pulled after them by the edges.
 */
#include "src/interaction/platform/Cloth.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderWorld.h"

namespace salon {

using engine::Vec3;

void Cloth::Start() { Build(); }

void Cloth::Build() {
    // Set before the mesh is looked up, so an object without a usable mesh warns once instead of
    // trying again each frame.
    built_ = true;
    auto* filter = gameObject().GetComponent<engine::MeshFilter>();
    mesh_ = filter ? filter->mesh() : nullptr;
    if (!mesh_ || mesh_->vertices.empty()) {
        engine::Log::Warning("Cloth on '" + gameObject().name() + "': no mesh to drape; it hangs stiff");
        mesh_ = nullptr;
        return;
    }
    // Vertices at one place are one particle: a mesh repeats a point along
    // its seams and between bands of different normals, and parts that
    // share no vertex would hang apart (and those below the pinned band
    // would fall away for ever).
    const std::vector<Vec3>& vertices = mesh_->vertices;
    particleOf_.assign(vertices.size(), 0);
    rest_.clear();
    {
        std::map<std::array<int32_t, 3>, uint32_t> byPlace;
        // Places are compared on a grid of 1e-5 local units: 0.123451 and 0.123454 both round to
        // 12345 and count as one coordinate.
        auto cell = [](float v) { return static_cast<int32_t>(std::lround(v * 1e5f)); };
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Vec3& v = vertices[i];
            const auto [it, added] =
                byPlace.try_emplace({cell(v.x), cell(v.y), cell(v.z)}, static_cast<uint32_t>(rest_.size()));
            // The index offered above was the size of `rest_` before this push, so a new particle
            // lands in exactly that slot.
            if (added) rest_.push_back(v);
            particleOf_[i] = it->second;
        }
    }
    float top = rest_[0].y;
    for (const Vec3& v : rest_) top = std::max(top, v.y);
    pinned_.assign(rest_.size(), 0);
    // With the top at 1.0 and a band of 0.05, particles at y 0.95 and higher are pinned.
    for (size_t i = 0; i < rest_.size(); ++i) pinned_[i] = rest_[i].y >= top - pinBand ? 1 : 0;

    std::set<std::pair<uint32_t, uint32_t>> unique;
    const uint32_t count = static_cast<uint32_t>(vertices.size());
    for (const auto& sub : mesh_->subMeshes)
        for (size_t t = 0; t + 2 < sub.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                uint32_t a = sub[t + k], b = sub[t + (k + 1) % 3];
                if (a >= count || b >= count) continue;
                a = particleOf_[a];
                b = particleOf_[b];
                if (a == b) continue;
                // Neighbouring triangles share an edge, often in opposite directions. Putting the
                // smaller index first makes (7, 3) and (3, 7) the same entry, so the edge is
                // corrected once per pass.
                unique.emplace(std::min(a, b), std::max(a, b));
            }
    edges_.assign(unique.begin(), unique.end());
    // Lengths are measured in world units because the particles move there: an edge of 0.1 on an
    // object scaled by 2 rests at 0.2.
    lengths_.clear();
    const engine::Transform& tr = transform();
    for (const auto& [a, b] : edges_)
        lengths_.push_back(Vec3::Distance(tr.TransformPoint(rest_[a]), tr.TransformPoint(rest_[b])));
    current_.resize(rest_.size());
    for (size_t i = 0; i < rest_.size(); ++i) current_[i] = tr.TransformPoint(rest_[i]);
    // Equal positions now and a step ago mean the cloth starts without velocity.
    previous_ = current_;
    pose_ = tr.localToWorldMatrix();
}

void Cloth::LateUpdate() {
    if (!built_) Build();
    if (!mesh_) return;
    float dt = engine::Time::deltaTime();
    // Written this way round so that a NaN is turned away along with zero and negative times.
    if (!(dt > 0.0f)) return;
    const engine::RenderWorld* world = engine::RenderWorld::Find(gameObject().engine());
    if (world && !world->CameraWithin(transform().position(), drawDistance)) {
        unseen_ = true;
        return;
    }
    const engine::Mat4 pose = transform().localToWorldMatrix();
    const bool moved = !std::equal(std::begin(pose.m), std::end(pose.m), std::begin(pose_.m));
    if (unseen_) {
        unseen_ = false;
        // Carried while unseen: the drape goes along as it hung, at rest.
        if (moved) {
            // Takes each point back to local space under the old pose and out again under the new
            // one. `pose_` is not updated while unseen, so this covers the whole journey.
            const engine::Mat4 carry = pose * pose_.inverse();
            for (size_t i = 0; i < current_.size(); ++i)
                current_[i] = previous_[i] = carry.MultiplyPoint3x4(current_[i]);
        }
    }
    pose_ = pose;
    if (moved) {
        asleep_ = false;
        stillFrames_ = 0;
    }
    if (asleep_) return;
    // Long frames are split so the integration stays stable.
    const float step = maxStep > 0.0f ? maxStep : dt;
    // A frame of 0.05 with a `maxStep` of 1/30 gives ceil(1.5) = 2 parts of 0.025. The cap of 8
    // bounds the cost of a very long frame, whose parts may then exceed `maxStep`.
    int parts = std::clamp(static_cast<int>(std::ceil(dt / step)), 1, 8);
    float moves = 0.0f;
    for (int i = 0; i < parts; ++i) moves = std::max(moves, Simulate(dt / static_cast<float>(parts)));
    // Simulate returns a distance per part, so the speed limit is scaled by the part's time. One
    // livelier frame starts the count again.
    stillFrames_ = moves < sleepSpeed * dt / static_cast<float>(parts) ? stillFrames_ + 1 : 0;
    asleep_ = stillFrames_ >= sleepFrames;

    const engine::Transform& tr = transform();
    // Vertices of one particle get the same position, which keeps seams closed.
    for (size_t i = 0; i < particleOf_.size(); ++i)
        mesh_->vertices[i] = tr.InverseTransformPoint(current_[particleOf_[i]]);
    mesh_->RecalculateNormals();
    mesh_->MarkChanged();
}

float Cloth::Simulate(float dt) {
    const engine::Transform& tr = transform();
    const float keep = 1.0f - engine::Clamp01(damping);
    for (size_t i = 0; i < current_.size(); ++i) {
        if (pinned_[i]) {
            current_[i] = previous_[i] = tr.TransformPoint(rest_[i]);
            continue;
        }
        // This is the distance covered in the last step, not a speed: a move of 0.01 with damping
        // 0.08 carries on as 0.0092.
        const Vec3 velocity = (current_[i] - previous_[i]) * keep;
        previous_[i] = current_[i];
        current_[i] = current_[i] + velocity + gravity * (dt * dt);
    }
    const int passes = std::clamp(iterations, 1, 16);
    for (int pass = 0; pass < passes; ++pass)
        for (size_t e = 0; e < edges_.size(); ++e) {
            const auto [a, b] = edges_[e];
            Vec3 d = current_[b] - current_[a];
            const float len = d.magnitude();
            if (len < 1e-6f) continue;
            const float wa = pinned_[a] ? 0.0f : 1.0f, wb = pinned_[b] ? 0.0f : 1.0f;
            if (wa + wb == 0.0f) continue;
            // Two free ends share the correction and a pinned end leaves it all to the other. An
            // edge of 0.1 stretched to 0.12 moves each free end by 0.01, or a single free end by
            // 0.02.
            const Vec3 fix = d * ((len - lengths_[e]) / (len * (wa + wb)));
            current_[a] += fix * wa;
            current_[b] -= fix * wb;
        }
    // A vertex that went non-finite (a degenerate mesh) goes back to rest
    // rather than spreading NaNs through its neighbours.
    float moved = 0.0f;
    for (size_t i = 0; i < current_.size(); ++i) {
        if (!std::isfinite(current_[i].x) || !std::isfinite(current_[i].y) || !std::isfinite(current_[i].z))
            current_[i] = previous_[i] = tr.TransformPoint(rest_[i]);
        // Squared distances are compared and the root is taken once at the end. Pinned particles
        // add 0, as both their positions were set alike.
        moved = std::max(moved, (current_[i] - previous_[i]).sqrMagnitude());
    }
    return std::sqrt(moved);
}

}  // namespace salon
