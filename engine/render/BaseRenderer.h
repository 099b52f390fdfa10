#pragma once
// What every renderer shares: its materials (one per sub-mesh), its
// registration with the render world while active and enabled, and the mesh
// it draws. MeshRenderer and SkinnedMeshRenderer derive from it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class BaseRenderer : public Component {
public:
    ~BaseRenderer() override;

    // The first material, or null.
    MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(MaterialPtr m);
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);

    // This renderer's own copy of its first material, made on first access,
    // so changing it leaves other renderers that shared the original alone.
    // Null (with a log line) when the renderer has no material.
    MaterialPtr material();
    std::vector<MaterialPtr> materials();
    // Gives this renderer `m` as its own first material (no copy is made).
    void SetMaterial(MaterialPtr m);

    // The mesh drawn, in the object's local space; null when there is none.
    virtual const Mesh* drawMesh() const = 0;
    // World-space box around the drawn mesh.
    Bounds bounds() const;
    // The object's local-to-world matrix, remade only after the object moved.
    const Mat4& worldMatrix() const;

    // Stable identity for cached draw data; bumped state for rebuilding it.
    uint64_t drawId() const { return drawId_; }
    uint64_t materialsVersion() const { return materialsVersion_; }

    void OnEnable() override;
    void OnDisable() override;

    int32_t worldSlot = -1;  // index in the render world's list

protected:
    BaseRenderer() = default;

private:
    std::vector<MaterialPtr> materials_;
    std::vector<bool> owned_;  // slot holds this renderer's own copy
    uint64_t drawId_ = 0;
    uint64_t materialsVersion_ = 0;
    mutable Mat4 world_;
    mutable uint64_t worldVersion_ = ~0ull;
};

}  // namespace engine
