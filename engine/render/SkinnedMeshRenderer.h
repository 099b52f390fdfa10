#pragma once
// A renderer with its own mesh whose blend shapes are mixed by weight (0 to
// 100 per shape). The skin follows the object rigidly; the mixed mesh is
// rebuilt on the CPU only when a weight or the mesh changed.

#include <string_view>
#include <vector>

#include "engine/render/BaseRenderer.h"

namespace engine {

class SkinnedMeshRenderer final : public BaseRenderer {
public:
    const MeshPtr& sharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshPtr mesh);

    int blendShapeCount() const;
    // -1 when the mesh has no shape of that name.
    int GetBlendShapeIndex(std::string_view name) const;
    // Weights are clamped to 0..100; an index out of range is logged once and ignored.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

    // The mesh with the current weights applied (what is drawn).
    const Mesh* drawMesh() const override;

private:
    void Rebake() const;

    MeshPtr mesh_;
    std::vector<float> weights_;
    mutable Mesh baked_;
    mutable bool bakeDirty_ = true;
    mutable const Mesh* bakedFrom_ = nullptr;
    mutable uint64_t bakedVersion_ = 0;
};

}  // namespace engine
