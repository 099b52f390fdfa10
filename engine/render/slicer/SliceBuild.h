#pragma once
// A cut in progress: how each half is being built, shared by the units that
// split the triangles, collapse what a split made too small, build the caps
// and write the halves.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::slicer {

constexpr uint32_t kNone = ~0u;
constexpr int kLower = 0;
constexpr int kUpper = 1;

// Where a vertex of a half comes from: original vertex a (b == a), or the
// point at t along the edge from a (below the plane) to b (above it).
struct VertexSource {
    uint32_t a, b;
    float t;
    Vec3 p;
    uint32_t cut = kNone;  // a cut vertex's ordinal, shared by both halves
};

// An edge between two vertices of a half, by their indices there.
struct Segment {
    uint32_t from, to;
};

// A triangle index list that grows without zero-filling, so the hot loop can
// write through a raw cursor into room reserved ahead.
struct IndexList {
    std::unique_ptr<uint32_t[]> data;
    size_t size = 0;
    size_t capacity = 0;

    void Reserve(size_t n) {
        if (n <= capacity) return;
        size_t grown = std::max(n, capacity * 2);
        std::unique_ptr<uint32_t[]> bigger(new uint32_t[grown]);
        std::copy_n(data.get(), size, bigger.get());
        data = std::move(bigger);
        capacity = grown;
    }
    const uint32_t* begin() const { return data.get(); }
    const uint32_t* end() const { return data.get() + size; }
};

// One half while it is being built. Original vertices off the plane are
// placed first, in their original order (`runs`); vertices on the plane and
// new cut vertices follow, in the order the triangles first use them.
struct HalfBuild {
    // Original vertex of each kept vertex; only filled where needed (Collapse).
    std::vector<uint32_t> gather;
    uint32_t kept = 0;  // original vertices off the plane placed in this half
    // The kept vertices as runs of consecutive original vertices (first, count): the
    // streams are copied a run at a time.
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    std::vector<VertexSource> extra;
    std::vector<IndexList> indices;  // per sub-mesh
    // Boundary edges of this half lying on the plane, in the direction the
    // half's triangles run along them. Both ends are always `extra` vertices.
    std::vector<Segment> segments;
    // Pairs of `extra` vertices closer than the weld tolerance that a split
    // joined by an edge: collapsed before the half is written (`from` into `to`).
    std::vector<Segment> collapse;
    bool planeEdges = false;  // edges of input triangles lie on the plane
    // The extras are the cut vertices, in order: no vertex on the plane has
    // joined and nothing was collapsed.
    bool onlyCuts = true;
    size_t triangleIndices = 0;

    uint32_t size() const { return kept + static_cast<uint32_t>(extra.size()); }
    // Appends an extra vertex, written field by field where it lands (a copy
    // of one just built would read it back before it is stored).
    [[gnu::always_inline]] uint32_t Append(uint32_t a, uint32_t b, float t, const Vec3& p, uint32_t cut = kNone) {
        uint32_t i = size();
        onlyCuts &= a != b;
        VertexSource& x = extra.emplace_back();
        x.a = a;
        x.b = b;
        x.t = t;
        x.p = p;
        x.cut = cut;
        return i;
    }
    void Reset(size_t subMeshCount) {
        gather.clear();
        kept = 0;
        runs.clear();
        extra.clear();
        if (indices.size() < subMeshCount) indices.resize(subMeshCount);
        for (auto& list : indices) list.size = 0;
        segments.clear();
        collapse.clear();
        planeEdges = false;
        onlyCuts = true;
        triangleIndices = 0;
    }
};

// A new vertex where the plane crosses an edge, shared by both halves.
struct CutVertex {
    VertexSource src;   // a below the plane, b above it
    uint32_t index[2];  // in the lower and the upper half
    uint32_t next;      // the next cut vertex on an edge from a, or kNone
};

// The plane's own 2D frame: cross(e1, e2) = n, so a counter-clockwise polygon
// in (e1, e2) makes triangles whose front faces along n.
struct CapFrame {
    Vec3 n;
    Vec3 e1, e2;
    Vec3 origin;
    float weldTolerance;
    double flatTolerance;  // a corner closer than this to its neighbours' line is flat
    // Corners this close to the line through their neighbours are taken out of
    // straight runs: well inside the flat tolerance, so a triangle that stands
    // clear of a run by that much stays clear of the corners put back on it.
    double straightTolerance;
};

// Merges the vertex pairs h.collapse marks as too close (see Collapse.cpp).
struct CollapseScratch {
    std::vector<uint32_t> parent, newIndex;
    std::vector<std::pair<Vec3, uint32_t>> places;
};
void Collapse(HalfBuild& h, const Vec3* positions, CollapseScratch& scratch);

}  // namespace engine::slicer
