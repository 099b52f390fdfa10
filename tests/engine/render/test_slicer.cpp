#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/MeshSlicer.h"

using namespace engine;

namespace {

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
void AddFace(Mesh& m, int sub, Vec3 n, Vec3 u, Vec3 v, float half) {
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
Mesh MakeCubeIn(bool threeSubMeshes) {
    Mesh m;
    m.name = "cube";
    for (int f = 0; f < 6; ++f)
        AddFace(m, threeSubMeshes ? f / 2 : 0, kCubeFaces[f].n, kCubeFaces[f].u, kCubeFaces[f].v, 0.5f);
    return m;
}
Mesh MakeCube() { return MakeCubeIn(false); }

void AddOutward(Mesh& m, uint32_t a, uint32_t b, uint32_t c, const std::function<Vec3(Vec3)>& outward) {
    const Vec3 &pa = m.vertices[a], &pb = m.vertices[b], &pc = m.vertices[c];
    Vec3 centre = (pa + pb + pc) / 3.0f;
    if (Vec3::Dot(Vec3::Cross(pb - pa, pc - pa), outward(centre)) < 0) std::swap(b, c);
    m.subMeshes[0].insert(m.subMeshes[0].end(), {a, b, c});
}

constexpr int kSphereSegments = 100, kSphereStacks = 51;
float SphereRingY(int stack) { return std::cos(kPi * stack / kSphereStacks); }

// UV sphere of radius 1, 10,000 triangles, with a UV seam (a duplicated
// column) and one pole vertex per segment.
Mesh MakeSphere() {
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
float StripRowY(int row) { return kStripLength * row / kStripQuads; }

Mesh MakeStrip() {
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
Mesh MakeTorus() {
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
Vec2 StarPoint(int k) {
    float a = 2 * kPi * (k % 10) / 10, r = k % 2 ? 0.4f : 1.0f;
    return {r * std::cos(a), r * std::sin(a)};
}
Mesh MakeStarPrism() {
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
void ForTriangles(const Mesh& m, int sub, F f) {
    for (int k = 0; k < m.subMeshCount(); ++k) {
        if (sub >= 0 && k != sub) continue;
        const auto& list = m.subMeshes[k];
        for (size_t i = 0; i + 2 < list.size(); i += 3)
            f(Tri{m.vertices[list[i]], m.vertices[list[i + 1]], m.vertices[list[i + 2]]});
    }
}

double TriArea(const Tri& t) {
    double ux = t.b.x - t.a.x, uy = t.b.y - t.a.y, uz = t.b.z - t.a.z;
    double vx = t.c.x - t.a.x, vy = t.c.y - t.a.y, vz = t.c.z - t.a.z;
    double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    return 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
}

double Area(const Mesh& m, int sub = -1) {
    double a = 0;
    ForTriangles(m, sub, [&](const Tri& t) { a += TriArea(t); });
    return a;
}

// Signed volume by the divergence theorem; positive for outward faces.
double Volume(const Mesh& m) {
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
double MinHeight(const Tri& t) {
    double e = std::max({(t.b - t.a).magnitude(), (t.c - t.b).magnitude(), (t.a - t.c).magnitude()});
    return e > 0 ? 2 * TriArea(t) / e : 0;
}

int CountThin(const Mesh& m, double minHeight) {
    int n = 0;
    ForTriangles(m, -1, [&](const Tri& t) { n += MinHeight(t) < minHeight; });
    return n;
}

// Closed and consistently wound: with corners welded by exact position,
// every directed edge appears once and its reverse once.
std::string WatertightProblem(const Mesh& m) {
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
void ExpectWellFormed(const Mesh& m, const std::string& what, bool strict = true) {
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

// ---------------------------------------------------------------------------
// The table: meshes x planes, checked for what every cut must keep.

struct CutCase {
    const char* name;
    Mesh (*make)();
    Vec3 point;
    Vec3 normal;
    bool closed;
    int capLoops;  // separate outlines each cap is made of
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

// Cap triangles connected through shared corners: one piece per outline
// (an annulus is one piece).
int CapPieces(const Mesh& m, int sub) {
    const auto& list = m.subMeshes[sub];
    std::vector<uint32_t> parent(m.vertices.size());
    for (size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<uint32_t>(i);
    std::function<uint32_t(uint32_t)> find = [&](uint32_t v) {
        return parent[v] == v ? v : parent[v] = find(parent[v]);
    };
    std::set<uint32_t> corners;
    for (size_t i = 0; i < list.size(); i += 3) {
        for (int k = 0; k < 3; ++k) corners.insert(list[i + k]);
        parent[find(list[i])] = find(list[i + 1]);
        parent[find(list[i + 1])] = find(list[i + 2]);
    }
    std::set<uint32_t> roots;
    for (uint32_t c : corners) roots.insert(find(c));
    return static_cast<int>(roots.size());
}

class SliceTable : public ::testing::TestWithParam<CutCase> {};

TEST_P(SliceTable, KeepsSurfaceVolumeAndClosure) {
    const CutCase& c = GetParam();
    Mesh mesh = c.make();
    SliceResult r = SliceMesh(mesh, c.point, c.normal, kCap);
    ASSERT_TRUE(r.hit);
    ExpectWellFormed(r.lower, "lower");
    ExpectWellFormed(r.upper, "upper");
    ASSERT_EQ(r.lower.subMeshCount(), kCap + 1);
    ASSERT_EQ(r.upper.subMeshCount(), kCap + 1);

    // The surface is only divided, never lost or grown.
    double original = Area(mesh);
    EXPECT_NEAR(Area(r.lower, 0) + Area(r.upper, 0), original, 1e-5 * original);

    // Each half lies on its own side of the plane.
    Plane plane(c.normal, c.point);
    double tol = 1e-4;
    for (const Vec3& v : r.lower.vertices) EXPECT_LE(plane.GetDistanceToPoint(v), tol);
    for (const Vec3& v : r.upper.vertices) EXPECT_GE(plane.GetDistanceToPoint(v), -tol);

    // Nothing degenerate, nor anywhere near it.
    EXPECT_EQ(CountThin(r.lower, 1e-6), 0);
    EXPECT_EQ(CountThin(r.upper, 1e-6), 0);

    if (!c.closed) {
        EXPECT_TRUE(r.lower.subMeshes[kCap].empty());
        EXPECT_TRUE(r.upper.subMeshes[kCap].empty());
        return;
    }
    EXPECT_EQ(WatertightProblem(r.lower), "");
    EXPECT_EQ(WatertightProblem(r.upper), "");
    double volume = Volume(mesh);
    double vl = Volume(r.lower), vu = Volume(r.upper);
    EXPECT_GT(vl, 0);
    EXPECT_GT(vu, 0);
    EXPECT_NEAR(vl + vu, volume, 1e-5 * volume);
    // Both caps cover the same cross-section and face away from their half.
    double capLower = Area(r.lower, kCap), capUpper = Area(r.upper, kCap);
    EXPECT_GT(capLower, 0);
    EXPECT_NEAR(capLower, capUpper, 1e-5 * capLower);
    EXPECT_EQ(CapPieces(r.lower, kCap), c.capLoops);
    EXPECT_EQ(CapPieces(r.upper, kCap), c.capLoops);
    Vec3 n = c.normal.normalized();
    auto checkCap = [&](const Mesh& half, float sign) {
        const auto& list = half.subMeshes[kCap];
        for (size_t i = 0; i < list.size(); i += 3) {
            const Vec3 &a = half.vertices[list[i]], &b = half.vertices[list[i + 1]], &cc = half.vertices[list[i + 2]];
            EXPECT_GT(sign * Vec3::Dot(Vec3::Cross(b - a, cc - a), n), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(Vec3::Dot(half.normals[list[i + k]], n), sign, 1e-6f);
        }
    };
    checkCap(r.lower, 1.0f);
    checkCap(r.upper, -1.0f);
}

const CutCase kCutCases[] = {
    {"CubeLevel", MakeCube, {0, 0.1f, 0}, {0, 1, 0}, true, 1},
    {"CubeOblique", MakeCube, {0.1f, 0.05f, -0.05f}, {1, 2, 3}, true, 1},
    {"CubeThroughEdges", MakeCube, {0, 0, 0}, {1, 0, -1}, true, 1},
    {"CubeThroughCorners", MakeCube, {0, 0, 0}, {1, 1, 1}, true, 1},
    {"SphereOblique", MakeSphere, {0.1f, 0.2f, 0}, {0.3f, 1, 0.2f}, true, 1},
    {"SphereThroughRing", MakeSphere, {0, SphereRingY(10), 0}, {0, 1, 0}, true, 1},
    {"SphereThroughPoles", MakeSphere, {0, 0, 0}, {1, 0, 0}, true, 1},
    {"StripAcross", MakeStrip, {0, 0.3f, 0}, {0, 1, 0}, false, 0},
    {"StripSlanted", MakeStrip, {0, 0.5f, 0}, {0.4f, 1, 0.3f}, false, 0},
    {"StripAlong", MakeStrip, {0.001f, 0.5f, 0}, {1, 0, 0}, false, 0},
    {"TorusThroughAxis", MakeTorus, {0, 0, 0}, {1, 0, 0}, true, 2},
    {"TorusRingAbove", MakeTorus, {0, 0.1f, 0}, {0, 1, 0}, true, 1},
    {"TorusRingOnVertices", MakeTorus, {0, 0, 0}, {0, 1, 0}, true, 1},
    {"TorusTiltedRing", MakeTorus, {0.2f, 0.05f, 0.1f}, {0.1f, 1, 0.15f}, true, 1},
    {"TorusSteep", MakeTorus, {0.2f, 0.05f, 0.1f}, {0.3f, 1, 0.5f}, true, 2},
};

INSTANTIATE_TEST_SUITE_P(Meshes, SliceTable, ::testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

TEST(SliceMesh, TriangleCountsOnSimpleCuts) {
    // A level cut through the cube: each side face's two triangles become
    // three on each side; the cap is the square with a corner on each face
    // diagonal, six triangles.
    Mesh cube = MakeCube();
    SliceResult r = SliceMesh(cube, {0, 0.1f, 0}, {0, 1, 0}, kCap);
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.lower.subMeshes[0].size() / 3, 14u);
    EXPECT_EQ(r.upper.subMeshes[0].size() / 3, 14u);
    EXPECT_EQ(r.lower.subMeshes[kCap].size() / 3, 6u);
    EXPECT_EQ(r.upper.subMeshes[kCap].size() / 3, 6u);

    // Across the strip between two rows: the quad there splits into 3 + 3.
    Mesh strip = MakeStrip();
    for (int row : {0, 7, 31}) {
        SCOPED_TRACE(row);
        float y = (StripRowY(row) + StripRowY(row + 1)) * 0.5f;
        r = SliceMesh(strip, {0, y, 0}, {0, 1, 0}, kCap);
        ASSERT_TRUE(r.hit);
        EXPECT_EQ(r.lower.triangleCount(), 2u * row + 3);
        EXPECT_EQ(r.upper.triangleCount(), 2u * (kStripQuads - 1 - row) + 3);
        EXPECT_EQ(r.lower.vertices.size(), 2u * (row + 1) + 3);
    }
}

TEST(SliceMesh, PlaneThroughVerticesSplitsNothing) {
    // Exactly on a row of the strip, and a hair off it (well inside the
    // tolerance): the row is shared, no triangle is split, no vertex is new.
    Mesh strip = MakeStrip();
    for (float offset : {0.0f, 2e-7f, -2e-7f}) {
        for (int row : {1, 16, 31}) {
            SCOPED_TRACE(testing::Message() << "row " << row << " offset " << offset);
            SliceResult r = SliceMesh(strip, {0, StripRowY(row) + offset, 0}, {0, 1, 0}, kCap);
            ASSERT_TRUE(r.hit);
            EXPECT_EQ(r.lower.triangleCount(), 2u * row);
            EXPECT_EQ(r.upper.triangleCount(), 2u * (kStripQuads - row));
            EXPECT_EQ(r.lower.vertices.size(), 2u * (row + 1));
            EXPECT_EQ(r.upper.vertices.size(), 2u * (kStripQuads - row + 1));
        }
    }
    // A closed mesh cut through a ring of its vertices: the surface keeps its
    // triangles as they were and cutting a half again at the same plane misses.
    Mesh sphere = MakeSphere();
    Vec3 point{0, SphereRingY(20), 0};
    SliceResult r = SliceMesh(sphere, point, {0, 1, 0}, kCap);
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.lower.subMeshes[0].size() + r.upper.subMeshes[0].size(), sphere.subMeshes[0].size());
    EXPECT_FALSE(SliceMesh(r.lower, point, {0, 1, 0}, kCap).hit);
    EXPECT_FALSE(SliceMesh(r.upper, point, {0, 1, 0}, kCap).hit);
}

TEST(SliceMesh, NewVerticesInterpolateAttributes) {
    // On the cube, colour is linear in position and each face has one normal
    // and UVs linear across it, so any point cut on an edge must match.
    Mesh cube = MakeCube();
    SliceResult r = SliceMesh(cube, {0.1f, 0.05f, -0.05f}, {1, 2, 3}, -1);
    ASSERT_TRUE(r.hit);
    for (const Mesh* half : {&r.lower, &r.upper}) {
        ASSERT_EQ(half->colors.size(), half->vertices.size());
        for (size_t i = 0; i < half->vertices.size(); ++i) {
            const Vec3& p = half->vertices[i];
            const Color& c = half->colors[i];
            EXPECT_NEAR(c.r, p.x + 0.5f, 1e-5f);
            EXPECT_NEAR(c.g, p.y + 0.5f, 1e-5f);
            EXPECT_NEAR(c.b, p.z + 0.5f, 1e-5f);
            // The face normal is the axis the point sits on the surface of.
            const Vec3& n = half->normals[i];
            EXPECT_NEAR(Vec3::Dot(p, n), 0.5f, 1e-5f);
            // UVs run from 0 to 1 along the face's own axes.
            const Face* face = std::find_if(std::begin(kCubeFaces), std::end(kCubeFaces),
                                            [&](const Face& f) { return Vec3::Dot(f.n, n) > 0.99f; });
            ASSERT_NE(face, std::end(kCubeFaces));
            EXPECT_NEAR(half->uv[i].x, 0.5f + Vec3::Dot(p, face->u), 1e-5f);
            EXPECT_NEAR(half->uv[i].y, 0.5f + Vec3::Dot(p, face->v), 1e-5f);
        }
    }
    // On the sphere, interpolated normals are renormalised and stay close to
    // the radial direction.
    Mesh sphere = MakeSphere();
    r = SliceMesh(sphere, {0.1f, 0.2f, 0}, {0.3f, 1, 0.2f}, kCap);
    ASSERT_TRUE(r.hit);
    for (size_t i = 0; i < r.lower.vertices.size(); ++i) {
        if (Vec3::Dot(r.lower.normals[i], r.lower.vertices[i]) < 0.5f) continue;  // cap
        EXPECT_NEAR(r.lower.normals[i].magnitude(), 1.0f, 1e-5f);
        EXPECT_GT(Vec3::Dot(r.lower.normals[i], r.lower.vertices[i].normalized()), 0.998f);
    }
}

TEST(SliceMesh, CapUvsAreAPlanarProjection) {
    // Distances between cap corners in UV equal their distances in space.
    Mesh sphere = MakeSphere();
    SliceResult r = SliceMesh(sphere, {0.1f, 0.2f, 0}, {0.3f, 1, 0.2f}, kCap);
    ASSERT_TRUE(r.hit);
    for (const Mesh* half : {&r.lower, &r.upper}) {
        const auto& cap = half->subMeshes[kCap];
        ASSERT_GT(cap.size(), 30u);
        for (size_t i = 0; i + 3 < cap.size(); i += 7) {
            uint32_t a = cap[i], b = cap[i + 3];
            float du = (half->uv[a] - half->uv[b]).magnitude();
            float dp = (half->vertices[a] - half->vertices[b]).magnitude();
            EXPECT_NEAR(du, dp, 1e-5f);
        }
    }
}

TEST(SliceMesh, BlendShapesFollowTheCutAndCapsDoNotBend) {
    // Deltas linear in position stay so on new vertices, cap ones included;
    // normal deltas are kept on the surface and zero on the cap.
    Mesh sphere = MakeSphere();
    BlendShape& shape = sphere.blendShapes.emplace_back();
    shape.name = "swell";
    for (const Vec3& p : sphere.vertices) {
        shape.deltaVertices.push_back(p * 2.0f);
        shape.deltaNormals.push_back({1, 1, 1});
    }
    SliceResult r = SliceMesh(sphere, {0.1f, 0.2f, 0}, {0.3f, 1, 0.2f}, kCap);
    ASSERT_TRUE(r.hit);
    for (const Mesh* half : {&r.lower, &r.upper}) {
        ASSERT_EQ(half->blendShapes.size(), 1u);
        const BlendShape& out = half->blendShapes[0];
        EXPECT_EQ(out.name, "swell");
        ASSERT_EQ(out.deltaVertices.size(), half->vertices.size());
        ASSERT_EQ(out.deltaNormals.size(), half->vertices.size());
        ASSERT_EQ(half->normals.size(), half->vertices.size());
        ASSERT_EQ(half->uv.size(), half->vertices.size());
        ASSERT_EQ(half->colors.size(), half->vertices.size());
        for (size_t i = 0; i < half->vertices.size(); ++i) {
            EXPECT_LT((out.deltaVertices[i] - half->vertices[i] * 2.0f).magnitude(), 1e-5f);
        }
        std::set<uint32_t> capVertices(half->subMeshes[kCap].begin(), half->subMeshes[kCap].end());
        ASSERT_GT(capVertices.size(), 30u);
        for (size_t i = 0; i < half->vertices.size(); ++i) {
            Vec3 expected = capVertices.count(static_cast<uint32_t>(i)) ? Vec3{} : Vec3{1, 1, 1};
            EXPECT_EQ(out.deltaNormals[i], expected) << i;
        }
    }
}

TEST(SliceMesh, SubMeshesKeepTheirTrianglesAndTheCapGoesWhereAsked) {
    Mesh cube = MakeCubeIn(true);
    const Vec3 point{0.05f, 0.1f, -0.02f}, normal{0.2f, 1, 0.1f};

    // Each sub-mesh's area is divided between the halves on its own.
    SliceResult r = SliceMesh(cube, point, normal, 3);
    ASSERT_TRUE(r.hit);
    ASSERT_EQ(r.lower.subMeshCount(), 4);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        double original = Area(cube, k);
        EXPECT_NEAR(Area(r.lower, k) + Area(r.upper, k), original, 1e-5 * original);
    }
    EXPECT_EQ(WatertightProblem(r.lower), "");

    // A cap index past the end adds empty sub-meshes up to it.
    r = SliceMesh(cube, point, normal, 5);
    ASSERT_EQ(r.upper.subMeshCount(), 6);
    EXPECT_TRUE(r.upper.subMeshes[3].empty());
    EXPECT_TRUE(r.upper.subMeshes[4].empty());
    EXPECT_FALSE(r.upper.subMeshes[5].empty());

    // Into an existing sub-mesh, after its own triangles.
    r = SliceMesh(cube, point, normal, 0);
    ASSERT_EQ(r.lower.subMeshCount(), 3);
    EXPECT_EQ(WatertightProblem(r.lower), "");
    EXPECT_GT(Area(r.lower, 0), 0);

    // No caps: the halves stay open and keep their sub-mesh count.
    r = SliceMesh(cube, point, normal, -1);
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.lower.subMeshCount(), 3);
    EXPECT_NE(WatertightProblem(r.lower), "");
    double original = Area(cube);
    EXPECT_NEAR(Area(r.lower) + Area(r.upper), original, 1e-5 * original);
}

TEST(SliceMesh, ConcaveOutlineIsCappedExactly) {
    // A five-pointed star prism cut level: the cap must be the star itself,
    // reflex corners and all, not its convex hull.
    Mesh star = MakeStarPrism();
    double starArea = 0;
    for (int k = 0; k < 10; ++k) {
        Vec2 a = StarPoint(k), b = StarPoint(k + 1);
        starArea += 0.5 * (double(a.x) * b.y - double(b.x) * a.y);
    }
    for (Vec3 normal : {Vec3{0, 1, 0}, Vec3{0.1f, 1, -0.05f}}) {
        SliceResult r = SliceMesh(star, {0, 0.3f, 0}, normal, kCap);
        ASSERT_TRUE(r.hit);
        EXPECT_EQ(WatertightProblem(r.lower), "");
        EXPECT_EQ(WatertightProblem(r.upper), "");
        double expected = starArea / normal.normalized().y;  // the star seen slanted
        EXPECT_NEAR(Area(r.lower, kCap), expected, 1e-5 * expected);
        EXPECT_NEAR(Area(r.upper, kCap), expected, 1e-5 * expected);
        double volume = Volume(star);
        EXPECT_NEAR(Volume(r.lower) + Volume(r.upper), volume, 1e-5 * volume);
    }
}

TEST(SliceMesh, MissesLeaveBothHalvesEmpty) {
    struct Miss {
        const char* name;
        Mesh (*make)();
        Vec3 point, normal;
    } misses[] = {
        {"above the cube", MakeCube, {0, 2, 0}, {0, 1, 0}},
        {"on the cube's top face", MakeCube, {0, 0.5f, 0}, {0, 1, 0}},
        {"on the cube's top face, flipped", MakeCube, {0, 0.5f, 0}, {0, -1, 0}},
        {"in the strip's own plane", MakeStrip, {0, 0, 0}, {0, 0, 1}},
        {"touching the sphere's pole", MakeSphere, {0, 1, 0}, {0, 1, 0}},
        {"along the strip's edge", MakeStrip, {kStripWidth / 2, 0, 0}, {1, 0, 0}},
    };
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.name);
        SliceResult r = SliceMesh(m.make(), m.point, m.normal, kCap);
        EXPECT_FALSE(r.hit);
        EXPECT_TRUE(r.lower.vertices.empty());
        EXPECT_TRUE(r.upper.vertices.empty());
    }
}

TEST(SliceMesh, BadInputIsAMissWithAWarning) {
    std::vector<std::string> warnings;
    int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Warning) warnings.emplace_back(text);
    });
    Log::SetEcho(false);
    struct Bad {
        const char* name;
        std::function<void(Mesh&)> spoil;
        Vec3 normal;
    } cases[] = {
        {"empty", [](Mesh& m) { m.Clear(); }, {0, 1, 0}},
        {"nan-vertex", [](Mesh& m) { m.vertices[3].y = std::nanf(""); }, {0, 1, 0}},
        {"inf-vertex", [](Mesh& m) { m.vertices[0].x = INFINITY; }, {0, 1, 0}},
        {"inf-last-vertex", [](Mesh& m) { m.vertices.back().y = -INFINITY; }, {0, 1, 0}},
        {"nan-unused-vertex",
         [](Mesh& m) {
             m.vertices.push_back({0, std::nanf(""), 0});
             m.normals.push_back({0, 1, 0});
             m.uv.push_back({0, 0});
             m.colors.push_back({1, 1, 1, 1});
         },
         {0, 1, 0}},
        {"index-out-of-range", [](Mesh& m) { m.subMeshes[0][4] = 999; }, {0, 1, 0}},
        // Past the last vertex but below the next power of two (24 vertices).
        {"index-one-past-the-end",
         [](Mesh& m) { m.subMeshes[0][4] = static_cast<uint32_t>(m.vertices.size()); },
         {0, 1, 0}},
        {"index-far-past-the-end-everywhere",
         [](Mesh& m) {
             for (uint32_t i = 0; i < m.subMeshes[0].size(); ++i) m.subMeshes[0][i] = (1u << 31) + i;
         },
         {0, 1, 0}},
        {"partial-triangle", [](Mesh& m) { m.subMeshes[0].push_back(0); }, {0, 1, 0}},
        {"zero-normal", [](Mesh&) {}, {0, 0, 0}},
        {"nan-normal", [](Mesh&) {}, {std::nanf(""), 1, 0}},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.name);
        Mesh m = MakeCube();
        m.name = std::string("bad-") + b.name;
        b.spoil(m);
        warnings.clear();
        SliceResult r = SliceMesh(m, {0, 0.1f, 0}, b.normal, kCap);
        EXPECT_FALSE(r.hit);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(m.name), std::string::npos) << warnings[0];
    }
    // Degenerate triangles among good ones are dropped, not passed on.
    Mesh m = MakeStrip();
    m.subMeshes[0].insert(m.subMeshes[0].end(), {5, 5, 6, 7, 8, 7});
    SliceResult r = SliceMesh(m, {0, 0.3f, 0}, {0, 1, 0}, kCap);
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.lower.triangleCount() + r.upper.triangleCount(), 64u + 4u);
    // The same faults amid thousands of triangles wholly on one side, where
    // whole runs of triangles are copied at once: triangles near the top of
    // the sphere whose corners straddle the registers such a copy loads
    // (groups of four and of eight triangles) are spoiled.
    const Mesh sphere = MakeSphere();
    const Vec3 point{0, -0.5f, 0}, normal{0, 1, 0};
    SliceResult clean = SliceMesh(sphere, point, normal, kCap);
    ASSERT_TRUE(clean.hit);
    const size_t cleanCount = clean.lower.triangleCount() + clean.upper.triangleCount();
    for (size_t slot : {894u, 895u, 896u, 903u, 904u, 905u}) {
        SCOPED_TRACE(slot);
        Mesh repeated = sphere;
        // Each corner made the same as the next one round its triangle.
        const size_t first = slot - slot % 3;
        repeated.subMeshes[0][slot] = repeated.subMeshes[0][slot == first + 2 ? first : slot + 1];
        r = SliceMesh(repeated, point, normal, kCap);
        ASSERT_TRUE(r.hit);
        EXPECT_EQ(r.lower.triangleCount() + r.upper.triangleCount(), cleanCount - 1);
        for (uint32_t past : {static_cast<uint32_t>(sphere.vertices.size()), 1u << 31}) {
            Mesh spoiled = sphere;
            // Named apart: each warning is given once per mesh name.
            spoiled.name = "bad-index-amid-a-run-" + std::to_string(slot) + "-" + std::to_string(past);
            spoiled.subMeshes[0][slot] = past;
            warnings.clear();
            EXPECT_FALSE(SliceMesh(spoiled, point, normal, kCap).hit);
            EXPECT_EQ(warnings.size(), 1u);
        }
    }
    // A small mesh right after a large one: its index one past the end meets
    // the padding of the side table, not what the large mesh left there.
    Mesh small = MakeCube();
    small.name = "bad-index-after-a-large-mesh";
    small.subMeshes[0][4] = static_cast<uint32_t>(small.vertices.size());
    warnings.clear();
    EXPECT_FALSE(SliceMesh(small, {0, 0.1f, 0}, {0, 1, 0}, kCap).hit);
    EXPECT_EQ(warnings.size(), 1u);
    Log::SetEcho(true);
    Log::RemoveSink(sink);
}

// Trims one piece again and again, as scissors do, each time keeping the
// part the piece's centre is in: the halves stay closed, keep the volume, and
// never gain thin triangles or NaNs, even where the cut crosses caps left by
// earlier cuts.
TEST(SliceMesh, RepeatedCutsStayStable) {
    struct Run {
        const char* name;
        Mesh (*make)();
        bool closed;
    } runs[] = {{"sphere", MakeSphere, true},
                {"torus", MakeTorus, true},
                {"cube", MakeCube, true},
                {"strip", MakeStrip, false}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> unit(-1, 1);
        Mesh piece = run.make();
        int hits = 0;
        for (int cut = 0; cut < 50; ++cut) {
            SCOPED_TRACE(cut);
            Bounds b = piece.bounds();
            Vec3 normal = Vec3{unit(rng), unit(rng), unit(rng)}.normalized();
            float reach = Vec3::Dot(b.extents, {std::fabs(normal.x), std::fabs(normal.y), std::fabs(normal.z)});
            Vec3 point = b.center + normal * (reach * (0.15f + 0.6f * std::fabs(unit(rng))));
            SliceResult r = SliceMesh(piece, point, normal, 0);
            if (!r.hit) continue;
            ++hits;
            double size = b.extents.magnitude();
            for (const Mesh* half : {&r.lower, &r.upper}) {
                ExpectWellFormed(*half, "half");
                EXPECT_EQ(CountThin(*half, 1e-7 * size), 0);
                if (run.closed) {
                    EXPECT_EQ(WatertightProblem(*half), "");
                }
            }
            if (run.closed) {
                double v = Volume(piece);
                EXPECT_NEAR(Volume(r.lower) + Volume(r.upper), v, 1e-6 * v);
            }
            piece = std::move(r.lower);
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_GT(hits, 35) << "too few cuts met the piece";
    }
}

// Halving a piece fifty times takes it down to where float positions barely
// resolve its features. Exactness is lost there (a collapsed speck may leave
// a vertex unused), but never sanity: the halves stay finite and consistent
// and every cut finishes.
TEST(SliceMesh, CuttingDownToFloatPrecisionStaysFinite) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> unit(-1, 1);
    Mesh piece = MakeSphere();
    for (int cut = 0; cut < 50; ++cut) {
        SCOPED_TRACE(cut);
        Bounds b = piece.bounds();
        Vec3 point = b.center + Vec3::Scale(b.extents, {unit(rng), unit(rng), unit(rng)}) * 0.6f;
        SliceResult r = SliceMesh(piece, point, {unit(rng), unit(rng), unit(rng)}, 0);
        if (!r.hit) continue;
        ExpectWellFormed(r.lower, "lower", false);
        ExpectWellFormed(r.upper, "upper", false);
        if (::testing::Test::HasFailure()) return;
        piece = r.lower.triangleCount() >= r.upper.triangleCount() ? std::move(r.lower) : std::move(r.upper);
    }
}

}  // namespace
