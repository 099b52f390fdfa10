/*
 * Expands each point of one effect into a quad on the CPU and uploads them all as one mesh, whose
 * buffers and scratch vectors every call reuses.
 */
#include "engine/backend/GlParticles.h"

namespace engine {

const GpuMesh& GlParticles::Build(const RenderFrame& frame, const ParticleDraw& effect, const ViewDraw& view) {
    verts_.clear();
    idx_.clear();
    for (uint32_t i = effect.first; i < effect.first + effect.count; ++i) {
        const ParticlePoint& p = frame.particles[i];
        const Vec3& c = p.position;
        const Color& col = p.color;
        float h = p.size * 0.5f;
        // Both axes are scaled by half the size: with unit axes, a size of 2 puts the edges 1
        // either side of the centre.
        Vec3 r = view.right * h, u = view.up * h;
        const Vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        auto base = static_cast<uint32_t>(verts_.size());
        for (int k = 0; k < 4; ++k) {
            // Zeroing gives a zero normal and member 0, the palette's first matrices.
            GpuVertex g{};
            g.pos[0] = corners[k].x;
            g.pos[1] = corners[k].y;
            g.pos[2] = corners[k].z;
            g.uv[0] = uvs[k][0];
            g.uv[1] = uvs[k][1];
            g.col[0] = ToByte(col.r);
            g.col[1] = ToByte(col.g);
            g.col[2] = ToByte(col.b);
            g.col[3] = ToByte(col.a);
            verts_.push_back(g);
        }
        // Both triangles share the diagonal 0-2; the second quad gets 4 5 6 and 4 6 7.
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx_.push_back(base + k);
    }
    mesh_.Upload(verts_, idx_);
    return mesh_;
}

}  // namespace engine
