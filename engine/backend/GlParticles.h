#pragma once
// Particle effects as quads facing the view they are seen from, rebuilt for
// every view that draws them. Private to the backend; needs a current GL 3.3
// context.

#include <cstdint>
#include <vector>

#include "engine/backend/GlResources.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class GlParticles {
public:
    // Uploads the quads of `effect` facing `view`; the mesh stays valid
    // until the next call.
    const GpuMesh& Build(const RenderFrame& frame, const ParticleDraw& effect, const ViewDraw& view);
    void Release() { mesh_.Destroy(); }

private:
    GpuMesh mesh_;
    std::vector<GpuVertex> verts_;
    std::vector<uint32_t> idx_;
};

}  // namespace engine
