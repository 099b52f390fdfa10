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
    void MarkChanged() {
        ++version_;
        if (watchers_.count) ++watchedEdits_;
    }
    // A mesh that something derived data from (a mesh collider) is watched;
    // a change to a watched mesh also bumps one count shared by every mesh,
    // so a watcher of many meshes learns that it must look without asking
    // each of them every frame. Watches count; copies are not watched.
    void Watch() const { ++watchers_.count; }
    void Unwatch() const {
        if (watchers_.count) --watchers_.count;
    }
    static uint64_t watchedEdits() { return watchedEdits_; }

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
    struct Watchers {
        uint32_t count = 0;
        Watchers() = default;
        Watchers(const Watchers&) {}
        Watchers& operator=(const Watchers&) { return *this; }
    };
    uint64_t version_ = 0;
    mutable Watchers watchers_;
    static inline uint64_t watchedEdits_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

// The world box around a local box moved by `m`.
Bounds WorldBounds(const Bounds& local, const Mat4& m);

}  // namespace engine
