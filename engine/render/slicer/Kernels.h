#pragma once
// The loops of a cut that go over every vertex or every triangle, at the
// widths this build has. The same source (Kernels.inl) is compiled once for
// the x86-64 baseline (SSE2, four lanes) and once for AVX2 (eight lanes); the
// width is chosen once per process.
//
// This header is included by the AVX2 unit too, so it holds plain data only:
// no member functions, no default member initializers, nothing a compiler
// emits as a shared inline function. Such a function compiled for AVX2 could
// be the copy the linker keeps for every unit, and the baseline would then
// run AVX2 instructions on processors without them.

#include <cstddef>
#include <cstdint>

namespace engine::slicer {

// The extremes of the distances and whether all were finite.
struct DistanceRange {
    float least, most;
    bool finite;
};

// A run of consecutive vertices on one side of the plane: [first, end), in
// half `half` (0 lower, 1 upper, or kOnPlaneSpan), where vertex v has index
// v + delta.
constexpr uint32_t kOnPlaneSpan = 2;
struct Span {
    uint32_t first, end;
    uint32_t delta;
    uint32_t half;
};

struct Kernels {
    // Fills dist[i] with the signed distance of vertex i (positions packed as
    // x, y, z floats) from the plane with unit normal `normal` and `offset`,
    // and returns their extremes and whether all are finite. Every distance
    // is summed in the same order at every width, so vertices at the same
    // place always get the same distance.
    DistanceRange (*distances)(const float* positions, size_t n, const float normal[3], float offset, float* dist);
    // Each vertex's side as a byte, from its distance: 0 below, 1 on the
    // plane (within eps of it), 2 above. A NaN reads as below.
    void (*sides)(const float* dist, size_t n, float eps, uint8_t* sides);
    // Copies the triangles from src[t] on a group at a time while each group
    // takes its corners from one span off the plane, or two of the same half,
    // and repeats no index within a triangle, shifting each corner by its
    // span's delta into out[half]. `n` is the vertex count. Returns where it
    // stopped: at a group that needs the triangle-by-triangle way, or after
    // the last whole group.
    size_t (*copyGroups)(const uint32_t* src, size_t t, size_t count, const Span* spans, const uint32_t* spanOf,
                         uint32_t n, uint32_t* out[2]);
};

// The baseline's kernels.
const Kernels& BaselineKernels();
// The AVX2 kernels, or null where this build or this processor has none.
const Kernels* Avx2Kernels();
// What cuts use: the AVX2 kernels where there are any, unless SALON_NO_AVX2
// is set in the environment (which runs what processors without AVX2 run).
const Kernels& ChosenKernels();

}  // namespace engine::slicer
