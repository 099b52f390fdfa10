// The mesh slicer, fed meshes made from the bytes: vertices on a coarse grid
// (so planes run through vertices and edges, and triangles repeat or fold)
// or anywhere, attributes or none, several sub-meshes, indices out of range,
// bad planes. A cut never crashes and gives halves that are well formed:
// every index in range, attributes one per vertex, every point inside the
// mesh's bounds.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/MeshSlicer.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using engine::Mesh;
using engine::Vec3;

// The bounds of the points added. It starts inverted, so the first Add sets both corners, and a
// box without points rejects any ordinary point.
struct Box {
    Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec3 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    void Add(const Vec3& v) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // The tolerance widens the box on every side, leaving room for rounding in points computed
    // along a cut edge.
    bool Holds(const Vec3& v, float tol) const {
        return v.x >= lo.x - tol && v.y >= lo.y - tol && v.z >= lo.z - tol && v.x <= hi.x + tol && v.y <= hi.y + tol &&
               v.z <= hi.z + tol;
    }
};

// Checks one half on its own. An attribute is either absent or has exactly one entry per vertex,
// since indices address all these arrays alike. Only a blend shape's vertex deltas may not be left
// out.
void CheckHalf(const Mesh& half, const Box& box, float tol) {
    const size_t n = half.vertices.size();
    FUZZ_CHECK(half.normals.empty() || half.normals.size() == n);
    FUZZ_CHECK(half.uv.empty() || half.uv.size() == n);
    FUZZ_CHECK(half.colors.empty() || half.colors.size() == n);
    for (const auto& shape : half.blendShapes) {
        FUZZ_CHECK(shape.deltaVertices.size() == n);
        FUZZ_CHECK(shape.deltaNormals.empty() || shape.deltaNormals.size() == n);
    }
    // There must be at least one sub-mesh, but any of them may be empty: 0 indices pass both
    // checks below.
    FUZZ_CHECK(!half.subMeshes.empty());
    for (const auto& tris : half.subMeshes) {
        FUZZ_CHECK(tris.size() % 3 == 0);
        for (uint32_t i : tris) FUZZ_CHECK(i < n);
    }
    for (const Vec3& v : half.vertices) {
        FUZZ_CHECK(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        FUZZ_CHECK(box.Holds(v, tol));
    }
    for (const Vec3& v : half.normals) FUZZ_CHECK(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each draw uses up input, so the order of the draws is the input format: moving one changes
    // the mesh that a stored input stands for. Once the bytes run out, integer draws give the
    // lowest value of their range, so short inputs still build a mesh.
    FuzzedDataProvider in(data, size);
    Mesh mesh;
    mesh.name = "fuzz";
    const bool anywhere = in.ConsumeBool();
    // On the grid a coordinate is one of nine values from -1 to 1 in steps of 0.25. Floats hold
    // these exactly, so points can coincide exactly.
    auto coord = [&] {
        return anywhere ? in.ConsumeFloatingPointInRange<float>(-1e4f, 1e4f)
                        : static_cast<float>(in.ConsumeIntegralInRange<int>(-4, 4)) * 0.25f;
    };
    const int vertexCount = in.ConsumeIntegralInRange<int>(0, 40);
    // The braces fix the order of the three calls from left to right, which plain function
    // arguments would not.
    for (int i = 0; i < vertexCount; ++i) mesh.vertices.push_back({coord(), coord(), coord()});
    // Each bit switches on one feature: 1 normals, 2 uv, 4 colors, 8 a blend shape, 16 its
    // normals, 32 a vertex that is no number, 64 indices one past the end. 11 = 8 + 2 + 1 gives
    // normals, uv and a shape without normals; 16 does nothing without 8.
    const uint8_t parts = in.ConsumeIntegral<uint8_t>();
    const auto n = static_cast<size_t>(vertexCount);
    if (parts & 1)
        for (size_t i = 0; i < n; ++i) mesh.normals.push_back({coord(), coord(), coord()});
    if (parts & 2)
        for (size_t i = 0; i < n; ++i) mesh.uv.push_back({coord(), coord()});
    if (parts & 4)
        for (size_t i = 0; i < n; ++i) mesh.colors.push_back({coord(), coord(), coord(), 1.0f});
    if (parts & 8) {
        engine::BlendShape shape;
        shape.name = "shape";
        for (size_t i = 0; i < n; ++i) shape.deltaVertices.push_back({coord(), coord(), coord()});
        if (parts & 16)
            for (size_t i = 0; i < n; ++i) shape.deltaNormals.push_back({coord(), coord(), coord()});
        mesh.blendShapes.push_back(std::move(shape));
    }
    // Now and then a point that is no number, which must be refused.
    if ((parts & 32) && n > 0) mesh.vertices[in.ConsumeIntegralInRange<size_t>(0, n - 1)].y = std::nanf("");
    const int subMeshes = in.ConsumeIntegralInRange<int>(1, 3);
    mesh.subMeshes.assign(static_cast<size_t>(subMeshes), {});
    // With 10 vertices the top index is 9, or 10 when bit 64 is set, which is out of range. With
    // no vertices the subtraction can wrap to the largest value, so the loop below must keep its
    // vertexCount > 0 test.
    const uint32_t topIndex = static_cast<uint32_t>(vertexCount) - ((parts & 64) ? 0u : 1u);
    for (auto& tris : mesh.subMeshes) {
        // The count need not be a multiple of three, so a list may end in a broken triangle.
        const int count = in.ConsumeIntegralInRange<int>(0, 120);
        for (int i = 0; i < count && vertexCount > 0; ++i)
            tris.push_back(in.ConsumeIntegralInRange<uint32_t>(0, topIndex));
    }
    const Vec3 point{coord(), coord(), coord()};
    // Not of unit length, and all three parts can be 0, which gives a plane without a direction.
    const Vec3 normal{static_cast<float>(in.ConsumeIntegralInRange<int>(-2, 2)),
                      static_cast<float>(in.ConsumeIntegralInRange<int>(-2, 2)),
                      static_cast<float>(in.ConsumeIntegralInRange<int>(-2, 2))};
    const int cap = in.ConsumeIntegralInRange<int>(-1, 4);

    Box box;
    // Starting at 1 keeps the tolerance from dropping below 1e-4 for tiny or empty meshes;
    // coordinates near 10000 raise it to about 1.
    float extent = 1.0f;
    for (const Vec3& v : mesh.vertices) {
        // Only y is ever made a non-number above, so testing y is enough to keep such a vertex out
        // of the bounds.
        if (!std::isfinite(v.y)) continue;
        box.Add(v);
        extent = std::max({extent, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    }
    const float tol = 1e-4f * extent;

    const engine::SliceResult r = engine::SliceMesh(mesh, point, normal, cap);
    if (!r.hit) {
        // A miss must leave both halves blank, with no partial result.
        FUZZ_CHECK(r.lower.vertices.empty() && r.upper.vertices.empty());
        FUZZ_CHECK(r.lower.indexCount() == 0 && r.upper.indexCount() == 0);
        return 0;
    }
    // A hit means that both sides got triangles; a plane that leaves one side empty has to count
    // as a miss.
    FUZZ_CHECK(r.lower.indexCount() > 0 && r.upper.indexCount() > 0);
    CheckHalf(r.lower, box, tol);
    CheckHalf(r.upper, box, tol);
    // A piece is cut again, as the scissors do.
    const engine::SliceResult again = engine::SliceMesh(r.lower, point + Vec3{0.1f, 0.05f, 0}, {1, 1, 0}, cap);
    // The second cut may miss. Its halves are held to the first mesh's box and tolerance, so two
    // cuts together may drift no further than one.
    if (again.hit) {
        CheckHalf(again.lower, box, tol);
        CheckHalf(again.upper, box, tol);
    }
    return 0;
}
