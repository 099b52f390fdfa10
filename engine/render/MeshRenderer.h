#pragma once
// Draws the mesh of the MeshFilter on the same object with its materials.

#include "engine/core/Ref.h"
#include "engine/render/BaseRenderer.h"
#include "engine/render/MeshFilter.h"

namespace engine {

class MeshRenderer final : public BaseRenderer {
public:
    const Mesh* drawMesh() const override;
    // The filter it draws from; null when the object has none.
    MeshFilter* filter() const;

private:
    mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
