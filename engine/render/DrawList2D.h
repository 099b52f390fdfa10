#pragma once
// Screen-space triangles that the user interface produces each frame and the
// renderer draws on top of the scene, batch by batch, in order.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Vertex2D {
    Vec2 position;  // screen pixels, origin bottom-left
    Vec2 uv;        // texture coordinates, v = 0 at the texture's bottom row
    Color color;
};

struct DrawBatch2D {
    TexturePtr texture;  // null draws plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool alphaTexture = false;  // texture holds coverage in alpha (glyphs)
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawBatch2D> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    // Starts a new batch unless the last one uses the same texture.
    void UseTexture(const TexturePtr& texture, bool alphaTexture = false);
    // Appends a quad (corners counter-clockwise from bottom-left) to the current batch.
    void AddQuad(const Vec2 p[4], const Vec2 uv[4], Color color);
    void AddQuad(const Rect& r, const Rect& uvRect, Color color);
    // Appends a triangle fan or list with per-vertex data to the current batch.
    void AddTriangles(const std::vector<Vertex2D>& verts, const std::vector<uint32_t>& localIndices);
};

}  // namespace engine
