// Cutting meshes in two where it is hard: planes that miss, input that is
// not a mesh, and cut after cut down to what a float can hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/MeshSlicer.h"
#include "tests/engine/render/SliceTestMeshes.h"

using namespace engine;
using namespace engine::slice_test;

namespace {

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
