#pragma once
// Triangle mesh data: positions, normals, UVs and an index list, with one or
// more sub-meshes (index ranges drawn with their own material).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct BlendShape {
    std::string name;
    std::vector<Vec3> deltaVertices;  // same count as the mesh's vertices
    std::vector<Vec3> deltaNormals;   // empty or same count
};

class Mesh {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;  // empty or one per vertex
    std::vector<Vec2> uv;       // empty or one per vertex
    std::vector<Color> colors;  // empty or one per vertex
    // Triangle indices per sub-mesh; sub-mesh 0 always exists.
    std::vector<std::vector<uint32_t>> subMeshes{std::vector<uint32_t>{}};
    std::vector<BlendShape> blendShapes;

    // Bumped on every change made through the setters below or MarkChanged(),
    // so drawing and physics know when to rebuild what they derived.
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    const std::vector<uint32_t>& triangles() const { return subMeshes[0]; }
    void SetTriangles(std::vector<uint32_t> tris, int subMesh = 0);
    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    // Total triangle index count over all sub-meshes (three per triangle).
    size_t indexCount() const;
    size_t triangleCount() const { return indexCount() / 3; }
    Bounds bounds() const;
    void RecalculateNormals();
    void Clear();

private:
    uint64_t version_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

// The world box around a local box moved by `m`.
Bounds WorldBounds(const Bounds& local, const Mat4& m);

}  // namespace engine
