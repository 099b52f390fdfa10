// Cutting meshes in two: a table of meshes and planes checked for what every
// cut must keep, and the attributes, sub-meshes and caps of the halves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <set>
#include <string>

#include "engine/render/MeshSlicer.h"
#include "tests/engine/render/SliceTestMeshes.h"

using namespace engine;
using namespace engine::slice_test;

namespace {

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

}  // namespace
