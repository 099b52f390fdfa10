/*
 * Keeps one weight per blend shape and bakes the weighted sum into a private copy of the shared
 * mesh, which is what gets drawn. The setters only raise bakeDirty_; the work waits until drawMesh
 * finds the copy stale and calls Rebake. The bake state is mutable so that the const drawMesh can
 * refresh it.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    // Weights start again at zero for the new mesh; a null mesh leaves the list empty.
    weights_.assign(mesh_ ? mesh_->blendShapes.size() : 0, 0.0f);
    bakeDirty_ = true;
}

int SkinnedMeshRenderer::blendShapeCount() const { return mesh_ ? static_cast<int>(mesh_->blendShapes.size()) : 0; }

int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view name) const {
    if (!mesh_) return -1;
    for (size_t i = 0; i < mesh_->blendShapes.size(); ++i)
        if (mesh_->blendShapes[i].name == name) return static_cast<int>(i);
    return -1;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) {
        Log::WarningOnce("blend shape index " + std::to_string(index) + " is out of range on '" + gameObject().name() +
                         "'");
        return;
    }
    // The mesh may have gained or lost shapes in place since it was set; weights that still fit
    // are kept and new ones start at zero.
    if (weights_.size() != mesh_->blendShapes.size()) weights_.resize(mesh_->blendShapes.size(), 0.0f);
    if (!(weight == weight)) weight = 0.0f;  // NaN
    weight = Clamp(weight, 0.0f, 100.0f);
    // An unchanged weight must not cost a rebake.
    if (weights_[static_cast<size_t>(index)] == weight) return;
    weights_[static_cast<size_t>(index)] = weight;
    bakeDirty_ = true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // Checked against the weights, not the mesh, so a shape added since the last resize reads as
    // 0.
    if (index < 0 || static_cast<size_t>(index) >= weights_.size()) return 0.0f;
    return weights_[static_cast<size_t>(index)];
}

const Mesh* SkinnedMeshRenderer::drawMesh() const {
    if (!mesh_) return nullptr;
    // The pointer catches another mesh, the version an edit marked on the same one.
    if (bakeDirty_ || bakedFrom_ != mesh_.get() || bakedVersion_ != mesh_->version()) Rebake();
    return &baked_;
}

void SkinnedMeshRenderer::Rebake() const {
    const Mesh& src = *mesh_;
    bool any = false;
    for (float w : weights_) any |= w != 0.0f;
    // Keep the baked copy's identity but move its version on, so cached GPU
    // buffers built from it refresh.
    uint64_t keep = baked_.version();
    baked_.name = src.name;
    baked_.vertices = src.vertices;
    baked_.normals = src.normals;
    baked_.uv = src.uv;
    baked_.colors = src.colors;
    baked_.subMeshes = src.subMeshes;
    if (any) {
        // Bounded by both lists, as their sizes can differ after the mesh is edited in place.
        for (size_t s = 0; s < src.blendShapes.size() && s < weights_.size(); ++s) {
            // A weight of 25 adds a quarter of each delta.
            float w = weights_[s] / 100.0f;
            if (w == 0.0f) continue;
            const BlendShape& shape = src.blendShapes[s];
            if (shape.deltaVertices.size() != src.vertices.size()) {
                Log::WarningOnce("blend shape '" + shape.name + "' of mesh '" + src.name +
                                 "' does not match the vertex count; skipped");
                continue;
            }
            for (size_t v = 0; v < baked_.vertices.size(); ++v) baked_.vertices[v] += shape.deltaVertices[v] * w;
            if (shape.deltaNormals.size() == baked_.normals.size())
                for (size_t v = 0; v < baked_.normals.size(); ++v) baked_.normals[v] += shape.deltaNormals[v] * w;
        }
        // Added deltas change the normals' length, so they are brought back to unit length.
        for (auto& n : baked_.normals) n = n.normalized();
    }
    while (baked_.version() <= keep) baked_.MarkChanged();
    bakedFrom_ = mesh_.get();
    bakedVersion_ = src.version();
    bakeDirty_ = false;
}

}  // namespace engine
