#pragma once
// The meshes the slicing benchmarks cut: a hair strip as the game makes them
// by the thousand, and a closed UV sphere of 10,000 triangles.

#include <cmath>

#include "engine/render/Mesh.h"

namespace slicer_bench {

// 32 quads in a line up the Y axis (64 triangles), with normals, UVs and colours.
inline engine::Mesh MakeStrip() {
    engine::Mesh m;
    m.name = "strip";
    const int quads = 32;
    for (int i = 0; i <= quads; ++i) {
        float y = float(i) / quads;
        for (int side = 0; side < 2; ++side) {
            m.vertices.push_back({(side - 0.5f) * 0.02f, y, 0});
            m.normals.push_back({0, 0, -1});
            m.uv.push_back({float(side), y});
            m.colors.push_back({0.3f, 0.2f, 0.1f, 1});
        }
    }
    for (uint32_t i = 0; i < quads; ++i) {
        uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        m.subMeshes[0].insert(m.subMeshes[0].end(), {a, c, d, a, d, b});
    }
    return m;
}

// Radius 1, 100 segments by 51 stacks: 10,000 triangles, with a UV seam and
// normals, UVs and colours. Faces point outwards.
inline engine::Mesh MakeSphere() {
    engine::Mesh m;
    m.name = "sphere";
    const int segments = 100, stacks = 51;
    const float pi = 3.14159265358979f;
    auto row = [&](int i) { return i == 0 ? 0 : segments + (i - 1) * (segments + 1); };
    for (int i = 0; i <= stacks; ++i) {
        bool pole = i == 0 || i == stacks;
        for (int j = 0; j < segments + (pole ? 0 : 1); ++j) {
            float theta = pi * i / stacks, phi = 2 * pi * (j % segments) / segments;
            engine::Vec3 p{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            if (pole) p = {0, i == 0 ? 1.0f : -1.0f, 0};
            m.vertices.push_back(p);
            m.normals.push_back(p);
            m.uv.push_back({(j + (pole ? 0.5f : 0.0f)) / segments, 1.0f - float(i) / stacks});
            m.colors.push_back({0.5f + 0.5f * p.x, 0.5f + 0.5f * p.y, 0.5f + 0.5f * p.z, 1});
        }
    }
    auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
        const engine::Vec3 &pa = m.vertices[a], &pb = m.vertices[b], &pc = m.vertices[c];
        if (engine::Vec3::Dot(engine::Vec3::Cross(pb - pa, pc - pa), pa + pb + pc) < 0) std::swap(b, c);
        m.subMeshes[0].insert(m.subMeshes[0].end(), {a, b, c});
    };
    auto at = [&](int i, int j) { return static_cast<uint32_t>(row(i) + j); };
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < segments; ++j) {
            if (i == 0) {
                add(at(0, j), at(1, j), at(1, j + 1));
            } else if (i == stacks - 1) {
                add(at(i, j), at(i + 1, j), at(i, j + 1));
            } else {
                add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
                add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
            }
        }
    }
    return m;
}

// The planes cut: across the strip between two rows, and obliquely through
// the sphere off its centre.
inline constexpr engine::Vec3 kStripPoint{0, 0.51f, 0}, kStripNormal{0.2f, 1, 0.1f};
inline constexpr engine::Vec3 kSpherePoint{0.1f, 0.2f, 0}, kSphereNormal{0.3f, 1, 0.2f};

}  // namespace slicer_bench
