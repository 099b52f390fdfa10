#pragma once
// The GL objects the scene is drawn with: vertex and index buffers in the
// mesh vertex format, matrix palettes, and framebuffers. Each owns what it
// made and frees it in Destroy(); all need a current GL 3.3 context.
// Private to the backend.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/backend/GlFunctions.h"
#include "engine/core/Math.h"

namespace engine {

// One vertex as the mesh shader reads it. `member` picks the vertex's
// matrices in the palette of a merged batch.
struct GpuVertex {
    float pos[3];
    float nrm[3];
    float uv[2];
    uint8_t col[4];
    float member;
};
static_assert(sizeof(GpuVertex) == 40, "tightly packed vertex");

inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// Texels per member in the matrix palette: three rows of the model matrix,
// three of the normal matrix.
constexpr int kTexelsPerMember = 6;

// A vertex array with its buffers; uploads reuse the buffers while the data
// still fits and is not much smaller.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    size_t vboBytes = 0, iboBytes = 0;
    uint32_t indexCount = 0;

    void Create();
    void Destroy();
    void Upload(const std::vector<GpuVertex>& verts, const std::vector<uint32_t>& idx);
};

// Model and normal matrices of the members of a batch, read by the vertex
// shader through a buffer texture.
struct Palette {
    GLuint buffer = 0, tex = 0;
    size_t bytes = 0;

    void Destroy();
    void Upload(const std::vector<float>& texels);
};

// Appends a member's palette texels for world matrix `m`.
void AppendMatrices(std::vector<float>& out, const Mat4& m);

// A framebuffer with depth; its colour is a texture when it is to be drawn
// with (mirrors), else a renderbuffer.
struct RenderTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    bool colorIsTexture = false;

    void Destroy();
    // Makes the target at this size unless it already is; false when the
    // driver refuses it (the target is then empty).
    bool Ensure(int width, int height, bool asTexture);
};

// Alpha blending without depth writes for transparent work, or neither.
void SetBlending(bool transparent);

}  // namespace engine
