/*
 * Collects coloured 2D triangles into one shared vertex array and one shared index array, and cuts
 * the indices into batches by texture. UseTexture keeps, retargets or opens the last batch; the
 * Add calls append geometry and raise that batch's indexCount, so its indices stay one unbroken
 * run from firstIndex.
 */
#include "engine/render/DrawList2D.h"

namespace engine {

void DrawList2D::UseTexture(const TexturePtr& texture, bool alphaTexture) {
    if (!batches.empty() && batches.back().texture == texture && batches.back().alphaTexture == alphaTexture) return;
    // A last batch without indices is retargeted, so two texture switches in a row leave no empty
    // batch between them. Its firstIndex still holds, since no index was added after it was
    // opened.
    if (!batches.empty() && batches.back().indexCount == 0) {
        batches.back().texture = texture;
        batches.back().alphaTexture = alphaTexture;
        return;
    }
    DrawBatch2D b;
    b.texture = texture;
    b.alphaTexture = alphaTexture;
    b.firstIndex = static_cast<uint32_t>(indices.size());
    batches.push_back(b);
}

void DrawList2D::AddQuad(const Vec2 p[4], const Vec2 uv[4], Color color) {
    if (batches.empty()) UseTexture(nullptr);
    // Stored indices count from the start of the shared array: with 8 vertices present, the
    // triangle 0, 2, 3 becomes 8, 10, 11.
    uint32_t base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({p[i], uv[i], color});
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    for (uint32_t i : idx) indices.push_back(base + i);
    batches.back().indexCount += 6;
}

void DrawList2D::AddQuad(const Rect& r, const Rect& uvRect, Color color) {
    const Vec2 p[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const Vec2 uv[4] = {{uvRect.x, uvRect.y},
                        {uvRect.x + uvRect.width, uvRect.y},
                        {uvRect.x + uvRect.width, uvRect.y + uvRect.height},
                        {uvRect.x, uvRect.y + uvRect.height}};
    AddQuad(p, uv, color);
}

void DrawList2D::AddTriangles(const std::vector<Vertex2D>& verts, const std::vector<uint32_t>& localIndices) {
    if (batches.empty()) UseTexture(nullptr);
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    for (uint32_t i : localIndices) indices.push_back(base + i);
    batches.back().indexCount += static_cast<uint32_t>(localIndices.size());
}

}  // namespace engine
