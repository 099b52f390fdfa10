/*
 * Streams a frame's interface vertices and indices into two buffers and draws them batch by batch
 * with a single program. Init records the vertex layout once in the vertex array, which Draw binds
 * again each time, asking GlTextures for each batch's texture. Draw sets the GL state it needs and
 * ends with blending off and the depth test on.
 */
#include "engine/backend/GlUi.h"

#include <cstddef>
#include <cstdint>

#include "engine/backend/GlResources.h"
#include "engine/backend/GlTextures.h"
#include "engine/render/DrawList2D.h"

namespace engine {

bool GlUi::Init(std::string& error) {
    if (!program_.Init(error)) return false;
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::GenBuffers(1, &ibo_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this index buffer binding, so it must be bound first. The vertex
    // buffer is instead captured by each VertexAttribPointer call.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    gl::BindVertexArray(0);
    return true;
}

void GlUi::Release() {
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (ibo_) gl::DeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
    program_.Release();
}

int GlUi::Draw(const DrawList2D& list, GLuint fbo, int w, int h, GlTextures& textures) {
    if (list.batches.empty() || list.vertices.empty()) return 0;
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::Viewport(0, 0, w, h);
    // With depth testing off, batch order alone decides what covers what.
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_CLIP_DISTANCE0);
    SetBlending(true);
    gl::UseProgram(program_.program);
    gl::Uniform2f(program_.screen, static_cast<float>(w), static_cast<float>(h));
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)),
                   list.vertices.data(), GL_STREAM_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                   list.indices.data(), GL_STREAM_DRAW);
    gl::ActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (const DrawBatch2D& b : list.batches) {
        // Skips empty batches and those running past the index list: first index 90 with 12
        // indices ends at 102, too far for a list of 100. Widening before the addition avoids
        // 32-bit wraparound where size_t is 64 bits.
        if (!b.indexCount || static_cast<size_t>(b.firstIndex) + b.indexCount > list.indices.size()) continue;
        // For may return white without binding it, so the result is bound here.
        gl::BindTexture(GL_TEXTURE_2D, textures.For(b.texture));
        gl::Uniform1i(program_.alphaOnly, b.alphaTexture ? 1 : 0);
        // The last argument is a byte offset into the index buffer, at four bytes an index: first
        // index 6 starts at byte 24.
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * 4));
        ++calls;
    }
    gl::BindVertexArray(0);
    SetBlending(false);
    gl::Enable(GL_DEPTH_TEST);
    return calls;
}

}  // namespace engine
