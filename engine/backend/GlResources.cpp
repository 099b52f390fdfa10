/*
 * Makes, fills and frees the GL objects that meshes, matrix palettes and framebuffers are built
 * on. The Upload methods create their objects on first use and remember the size allocated, so
 * most of their work is deciding between a new allocation and overwriting the old one.
 * AppendMatrices writes the texels that Palette::Upload sends and the mesh vertex shader reads
 * back, so the three have to agree on the layout. None of the structs has a destructor: the owner
 * calls Destroy while the context is current.
 */
#include "engine/backend/GlResources.h"

namespace engine {

void GpuMesh::Create() {
    gl::GenVertexArrays(1, &vao);
    gl::GenBuffers(1, &vbo);
    gl::GenBuffers(1, &ibo);
    gl::BindVertexArray(vao);
    // VertexAttribPointer records the buffer bound at the time of the call, so the vertex buffer
    // is bound before the attributes are described.
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, pos)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, nrm)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    gl::EnableVertexAttribArray(3);
    // Normalised, so the shader sees byte 255 as 1.0.
    gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, col)));
    gl::EnableVertexAttribArray(4);
    gl::VertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, member)));
    gl::BindVertexArray(0);
}

void GpuMesh::Destroy() {
    if (vao) gl::DeleteVertexArrays(1, &vao);
    if (vbo) gl::DeleteBuffers(1, &vbo);
    if (ibo) gl::DeleteBuffers(1, &ibo);
    vao = vbo = ibo = 0;
}

void GpuMesh::Upload(const std::vector<GpuVertex>& verts, const std::vector<uint32_t>& idx) {
    if (!vao) Create();
    // The index buffer binding belongs to the bound vertex array; without this line the bind below
    // would change some other mesh's.
    gl::BindVertexArray(vao);
    size_t vb = verts.size() * sizeof(GpuVertex), ib = idx.size() * sizeof(uint32_t);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
    // A buffer of 4000 bytes (100 vertices) is reused for 25 to 100 vertices and made anew for 24
    // or 101, which gives memory back after a large mesh.
    if (vb > vboBytes || vb < vboBytes / 4) {
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), verts.data(), GL_DYNAMIC_DRAW);
        vboBytes = vb;
    } else if (vb) {
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), verts.data());
    }
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    if (ib > iboBytes || ib < iboBytes / 4) {
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), idx.data(), GL_DYNAMIC_DRAW);
        iboBytes = ib;
    } else if (ib) {
        gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), idx.data());
    }
    gl::BindVertexArray(0);
    // Drawing goes by this count, so old indices left past the end of a reused buffer are not
    // drawn.
    indexCount = static_cast<uint32_t>(idx.size());
}

void Palette::Destroy() {
    if (tex) gl::DeleteTextures(1, &tex);
    if (buffer) gl::DeleteBuffers(1, &buffer);
    tex = buffer = 0;
}

void Palette::Upload(const std::vector<float>& texels) {
    if (!buffer) {
        gl::GenBuffers(1, &buffer);
        gl::GenTextures(1, &tex);
    }
    size_t b = texels.size() * sizeof(float);
    gl::BindBuffer(GL_TEXTURE_BUFFER, buffer);
    // A palette grows but does not shrink. The first upload comes through here as `bytes` starts
    // at 0, and that attaches the buffer to the texture. A member takes 24 floats, or 96 bytes.
    if (b > bytes) {
        gl::BufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(b), texels.data(), GL_DYNAMIC_DRAW);
        bytes = b;
        gl::BindTexture(GL_TEXTURE_BUFFER, tex);
        gl::TexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, buffer);
    } else if (b) {
        gl::BufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(b), texels.data());
    }
    gl::BindBuffer(GL_TEXTURE_BUFFER, 0);
}

// Appends 24 floats. The bottom row of `m` is left out, so it is taken to be 0 0 0 1.
void AppendMatrices(std::vector<float>& out, const Mat4& m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) out.push_back(m.at(r, c));
    // Normals go through the inverse transpose so non-uniform scale keeps
    // them perpendicular to the surface; the inverse transpose of a 3x3 is
    // its cofactor matrix over the determinant.
    auto a = [&](int r, int c) { return m.at(r, c); };
    float cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Taking the indices in a cycle builds in the cofactor's sign: for r = 0, c = 1 it
            // gives a12*a20 - a10*a22, already negated.
            int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    float det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
    // A scale of (2, 1, 1) has determinant 2 and gives normal scales (0.5, 1, 1). A flattened
    // matrix gets zero normals instead of infinities, and the mesh shader then leaves a lit
    // surface at full light.
    float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out.push_back(cof[r][c] * inv);
        // Fills the row up to an RGBA texel; the shader reads only xyz.
        out.push_back(0);
    }
}

void RenderTarget::Destroy() {
    if (fbo) gl::DeleteFramebuffers(1, &fbo);
    if (colorIsTexture && color) gl::DeleteTextures(1, &color);
    if (!colorIsTexture && color) gl::DeleteRenderbuffers(1, &color);
    if (depth) gl::DeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    w = h = 0;
}

// Leaves framebuffer 0 bound after building but touches no binding when the target already fits,
// so callers bind `fbo` themselves afterwards.
bool RenderTarget::Ensure(int width, int height, bool asTexture) {
    if (fbo && w == width && h == height && colorIsTexture == asTexture) return true;
    // Runs before `colorIsTexture` changes, because Destroy uses the flag to tell which kind of
    // object the old colour is.
    Destroy();
    colorIsTexture = asTexture;
    w = width;
    h = height;
    gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (asTexture) {
        gl::GenTextures(1, &color);
        gl::BindTexture(GL_TEXTURE_2D, color);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter needs mipmaps, and this texture has only its base level.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    } else {
        gl::GenRenderbuffers(1, &color);
        gl::BindRenderbuffer(GL_RENDERBUFFER, color);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    }
    gl::GenRenderbuffers(1, &depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // Leaves `fbo` at 0, so the next call tries again.
    if (!ok) Destroy();
    return ok;
}

void SetBlending(bool transparent) {
    if (transparent) {
        gl::Enable(GL_BLEND);
        // Alpha has factors of its own so that coverage adds up: 0.5 over 0.5 gives 0.75, where
        // the colour factors would give 0.5.
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
    } else {
        gl::Disable(GL_BLEND);
        // Clearing depth obeys this mask too, so it has to be back on before the next clear.
        gl::DepthMask(GL_TRUE);
    }
}

}  // namespace engine
