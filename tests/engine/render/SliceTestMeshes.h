#pragma once
// The meshes the slicing tests cut, and the measures that check the halves:
// area, volume, closure, thin triangles, well-formed streams.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "engine/render/MeshSlicer.h"

namespace engine::slice_test {

// ---------------------------------------------------------------------------
// Meshes. Front faces point outwards: Cross(b - a, c - a).

struct Face {
    Vec3 n, u, v;  // Cross(u, v) = n
};
constexpr Face kCubeFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

// A square face of the cube: UVs run 0..1 along u and v.
inline void AddFace(Mesh& m, int sub, Vec3 n, Vec3 u, Vec3 v, float half) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
        Vec3 p = (n + u * su[k] + v * sv[k]) * half;
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back({0.5f + 0.5f * su[k], 0.5f + 0.5f * sv[k]});
        m.colors.push_back({p.x + 0.5f, p.y + 0.5f, p.z + 0.5f, 1.0f});
    }
    if (static_cast<int>(m.subMeshes.size()) <= sub) m.subMeshes.resize(sub + 1);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.subMeshes[sub].push_back(base + i);
}

// Unit cube centred on the origin, 24 vertices (split per face, as a
// flat-shaded cube is), colours linear in position.
inline Mesh MakeCubeIn(bool threeSubMeshes) {
    Mesh m;
    m.name = "cube";
    for (int f = 0; f < 6; ++f)
        AddFace(m, threeSubMeshes ? f / 2 : 0, kCubeFaces[f].n, kCubeFaces[f].u, kCubeFaces[f].v, 0.5f);
    return m;
}
inline Mesh MakeCube() { return MakeCubeIn(false); }

inline void AddOutward(Mesh& m, uint32_t a, uint32_t b, uint32_t c, const std::function<Vec3(Vec3)>& outward) {
    const Vec3 &pa = m.vertices[a], &pb = m.vertices[b], &pc = m.vertices[c];
    Vec3 centre = (pa + pb + pc) / 3.0f;
    if (Vec3::Dot(Vec3::Cross(pb - pa, pc - pa), outward(centre)) < 0) std::swap(b, c);
    m.subMeshes[0].insert(m.subMeshes[0].end(), {a, b, c});
}

constexpr int kSphereSegments = 100, kSphereStacks = 51;
inline float SphereRingY(int stack) { return std::cos(kPi * stack / kSphereStacks); }

// UV sphere of radius 1, 10,000 triangles, with a UV seam (a duplicated
// column) and one pole vertex per segment.
inline Mesh MakeSphere() {
    Mesh m;
    m.name = "sphere";
    // Pole rows have one vertex per segment, the others one more for the seam.
    auto rowStart = [](int i) { return i == 0 ? 0 : kSphereSegments + (i - 1) * (kSphereSegments + 1); };
    for (int i = 0; i <= kSphereStacks; ++i) {
        bool pole = i == 0 || i == kSphereStacks;
        for (int j = 0; j < kSphereSegments + (pole ? 0 : 1); ++j) {
            float theta = kPi * i / kSphereStacks;
            float phi = 2 * kPi * (j % kSphereSegments) / kSphereSegments;
            Vec3 p{std::sin(theta) * std::cos(phi), SphereRingY(i), std::sin(theta) * std::sin(phi)};
            if (i == 0 || i == kSphereStacks) p = {0, i == 0 ? 1.0f : -1.0f, 0};
            m.vertices.push_back(p);
            m.normals.push_back(p);
            float u = (i == 0 || i == kSphereStacks) ? (j + 0.5f) / kSphereSegments : float(j) / kSphereSegments;
            m.uv.push_back({u, 1.0f - float(i) / kSphereStacks});
            m.colors.push_back({0.5f + 0.5f * p.x, 0.5f + 0.5f * p.y, 0.5f + 0.5f * p.z, 1});
        }
    }
    auto at = [&](int i, int j) { return static_cast<uint32_t>(rowStart(i) + j); };
    auto out = [](Vec3 c) { return c; };
    for (int i = 0; i < kSphereStacks; ++i) {
        for (int j = 0; j < kSphereSegments; ++j) {
            if (i == 0) {
                AddOutward(m, at(0, j), at(1, j), at(1, j + 1), out);
            } else if (i == kSphereStacks - 1) {
                AddOutward(m, at(i, j), at(i + 1, j), at(i, j + 1), out);
            } else {
                AddOutward(m, at(i, j), at(i + 1, j), at(i + 1, j + 1), out);
                AddOutward(m, at(i, j), at(i + 1, j + 1), at(i, j + 1), out);
            }
        }
    }
    return m;
}

// A hair strip: 32 quads in a line up the Y axis, flat in z = 0.
constexpr int kStripQuads = 32;
constexpr float kStripLength = 1.0f, kStripWidth = 0.02f;
inline float StripRowY(int row) { return kStripLength * row / kStripQuads; }

inline Mesh MakeStrip() {
    Mesh m;
    m.name = "strip";
    for (int i = 0; i <= kStripQuads; ++i) {
        for (int side = 0; side < 2; ++side) {
            m.vertices.push_back({(side - 0.5f) * kStripWidth, StripRowY(i), 0});
            m.normals.push_back({0, 0, -1});
            m.uv.push_back({float(side), StripRowY(i) / kStripLength});
            m.colors.push_back({1, StripRowY(i), 0, 1});
        }
    }
    for (uint32_t i = 0; i < kStripQuads; ++i) {
        uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        m.subMeshes[0].insert(m.subMeshes[0].end(), {a, c, d, a, d, b});
    }
    return m;
}

// Torus around the Y axis, indices shared all round (no seams).
constexpr float kTorusMajor = 1.0f, kTorusMinor = 0.3f;
inline Mesh MakeTorus() {
    Mesh m;
    m.name = "torus";
    const int nu = 48, nv = 24;
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            float u = 2 * kPi * i / nu, v = 2 * kPi * j / nv;
            float ring = kTorusMajor + kTorusMinor * std::cos(v);
            Vec3 p{ring * std::cos(u), kTorusMinor * std::sin(v), ring * std::sin(u)};
            m.vertices.push_back(p);
            m.normals.push_back(Vec3{std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)});
            m.uv.push_back({float(i) / nu, float(j) / nv});
        }
    }
    auto at = [&](int i, int j) { return static_cast<uint32_t>((i % nu) * nv + (j % nv)); };
    auto out = [](Vec3 c) {
        Vec3 axis = Vec3{c.x, 0, c.z}.normalized() * kTorusMajor;
        return c - axis;
    };
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            AddOutward(m, at(i, j), at(i + 1, j), at(i + 1, j + 1), out);
            AddOutward(m, at(i, j), at(i + 1, j + 1), at(i, j + 1), out);
        }
    }
    return m;
}

// A prism over a five-pointed star (concave), from y = 0 to y = 1; the top
// and bottom are fans from a centre vertex.
inline Vec2 StarPoint(int k) {
    float a = 2 * kPi * (k % 10) / 10, r = k % 2 ? 0.4f : 1.0f;
    return {r * std::cos(a), r * std::sin(a)};
}
inline Mesh MakeStarPrism() {
    Mesh m;
    m.name = "star";
    for (float y : {0.0f, 1.0f}) {
        for (int k = 0; k < 10; ++k) m.vertices.push_back({StarPoint(k).x, y, StarPoint(k).y});
        m.vertices.push_back({0, y, 0});
    }
    auto down = [](Vec3) { return Vec3{0, -1, 0}; };
    auto up = [](Vec3) { return Vec3{0, 1, 0}; };
    for (uint32_t k = 0; k < 10; ++k) {
        uint32_t k1 = (k + 1) % 10;
        // The points run counter-clockwise in (x, z): outwards is to the right.
        Vec2 d = StarPoint(k + 1) - StarPoint(k);
        auto side = [d](Vec3) { return Vec3{d.y, 0, -d.x}; };
        AddOutward(m, 10, k, k1, down);
        AddOutward(m, 21, 11 + k, 11 + k1, up);
        AddOutward(m, k, k1, 11 + k1, side);
        AddOutward(m, k, 11 + k1, 11 + k, side);
    }
    return m;
}

// ---------------------------------------------------------------------------
// Measures

struct Tri {
    Vec3 a, b, c;
};
template <typename F>
inline void ForTriangles(const Mesh& m, int sub, F f) {
    for (int k = 0; k < m.subMeshCount(); ++k) {
        if (sub >= 0 && k != sub) continue;
        const auto& list = m.subMeshes[k];
        for (size_t i = 0; i + 2 < list.size(); i += 3)
            f(Tri{m.vertices[list[i]], m.vertices[list[i + 1]], m.vertices[list[i + 2]]});
    }
}

inline double TriArea(const Tri& t) {
    double ux = t.b.x - t.a.x, uy = t.b.y - t.a.y, uz = t.b.z - t.a.z;
    double vx = t.c.x - t.a.x, vy = t.c.y - t.a.y, vz = t.c.z - t.a.z;
    double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    return 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
}

inline double Area(const Mesh& m, int sub = -1) {
    double a = 0;
    ForTriangles(m, sub, [&](const Tri& t) { a += TriArea(t); });
    return a;
}

// Signed volume by the divergence theorem; positive for outward faces.
inline double Volume(const Mesh& m) {
    double v = 0;
    ForTriangles(m, -1, [&](const Tri& t) {
        v += (double(t.a.x) * (double(t.b.y) * t.c.z - double(t.b.z) * t.c.y) +
              double(t.a.y) * (double(t.b.z) * t.c.x - double(t.b.x) * t.c.z) +
              double(t.a.z) * (double(t.b.x) * t.c.y - double(t.b.y) * t.c.x)) /
             6.0;
    });
    return v;
}

// Smallest height of a triangle: twice its area over its longest edge.
inline double MinHeight(const Tri& t) {
    double e = std::max({(t.b - t.a).magnitude(), (t.c - t.b).magnitude(), (t.a - t.c).magnitude()});
    return e > 0 ? 2 * TriArea(t) / e : 0;
}

inline int CountThin(const Mesh& m, double minHeight) {
    int n = 0;
    ForTriangles(m, -1, [&](const Tri& t) { n += MinHeight(t) < minHeight; });
    return n;
}

// Closed and consistently wound: with corners welded by exact position,
// every directed edge appears once and its reverse once.
inline std::string WatertightProblem(const Mesh& m) {
    // Weld ids: vertices sorted by position, equal positions sharing an id.
    std::vector<uint32_t> order(m.vertices.size()), id(m.vertices.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    auto key = [&](uint32_t i) { return std::tuple{m.vertices[i].x, m.vertices[i].y, m.vertices[i].z}; };
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    for (size_t k = 0, next = 0; k < order.size(); ++k) {
        if (k > 0 && key(order[k]) != key(order[k - 1])) ++next;
        id[order[k]] = static_cast<uint32_t>(next);
    }
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    for (const auto& list : m.subMeshes) {
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            for (int k = 0; k < 3; ++k) edges.push_back({id[list[i + k]], id[list[i + (k + 1) % 3]]});
        }
    }
    std::sort(edges.begin(), edges.end());
    for (size_t i = 0; i < edges.size(); ++i) {
        if (i + 1 < edges.size() && edges[i] == edges[i + 1]) return "an edge is used twice the same way";
        if (!std::binary_search(edges.begin(), edges.end(), std::pair{edges[i].second, edges[i].first}))
            return "an edge has no twin running the other way";
    }
    return "";
}

// Stream sizes agree, indices are in range, everything is finite and normals
// are unit length. Strict: also no triangle repeats, every vertex is used, and
// no two vertices are identical in every attribute (vertices are shared, not
// repeated).
inline void ExpectWellFormed(const Mesh& m, const std::string& what, bool strict = true) {
    SCOPED_TRACE(what);
    size_t n = m.vertices.size();
    ASSERT_TRUE(m.normals.empty() || m.normals.size() == n);
    ASSERT_TRUE(m.uv.empty() || m.uv.size() == n);
    ASSERT_TRUE(m.colors.empty() || m.colors.size() == n);
    std::vector<bool> used(n, false);
    std::vector<std::array<uint32_t, 3>> triangles;
    for (const auto& list : m.subMeshes) {
        ASSERT_EQ(list.size() % 3, 0u);
        for (size_t i = 0; i < list.size(); i += 3) {
            std::array<uint32_t, 3> t{list[i], list[i + 1], list[i + 2]};
            for (uint32_t v : t) {
                ASSERT_LT(v, n);
                used[v] = true;
            }
            std::sort(t.begin(), t.end());
            triangles.push_back(t);
        }
    }
    if (strict) {
        std::sort(triangles.begin(), triangles.end());
        EXPECT_EQ(std::adjacent_find(triangles.begin(), triangles.end()), triangles.end()) << "repeated triangle";
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << "unused vertices";
    }
    std::vector<std::array<float, 12>> vertices(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = m.vertices[i];
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        Vec3 nn = m.normals.empty() ? Vec3{} : m.normals[i];
        Vec2 uv = m.uv.empty() ? Vec2{} : m.uv[i];
        Color c = m.colors.empty() ? Color{} : m.colors[i];
        if (!m.normals.empty()) {
            EXPECT_NEAR(nn.magnitude(), 1.0f, 1e-4f);
        }
        vertices[i] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
    }
    if (strict) {
        std::sort(vertices.begin(), vertices.end());
        EXPECT_EQ(std::adjacent_find(vertices.begin(), vertices.end()), vertices.end()) << "a vertex repeats another";
    }
}

constexpr int kCap = 1;

}  // namespace engine::slice_test
