// Slicing a hair strip and a closed sphere, against the floor of copying the
// same mesh data into a new mesh (what any producer of two halves pays at
// least in allocation and memory traffic).

#include <benchmark/benchmark.h>

#include "bench/render/SlicerBenchMeshes.h"
#include "engine/render/MeshSlicer.h"

using namespace engine;

namespace {

void SliceBench(benchmark::State& state, const Mesh& mesh, Vec3 point, Vec3 normal, int capSubMesh) {
    size_t triangles = 0;
    for (auto _ : state) {
        SliceResult r = SliceMesh(mesh, point, normal, capSubMesh);
        triangles = r.lower.triangleCount() + r.upper.triangleCount();
        benchmark::DoNotOptimize(r);
    }
    state.counters["out_tris"] = double(triangles);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(mesh.triangleCount()));
}

// The copy floor: every stream and index list copied into a fresh mesh.
void CopyBench(benchmark::State& state, const Mesh& mesh) {
    for (auto _ : state) {
        Mesh copy;
        copy.vertices = mesh.vertices;
        copy.normals = mesh.normals;
        copy.uv = mesh.uv;
        copy.colors = mesh.colors;
        copy.subMeshes = mesh.subMeshes;
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(mesh.triangleCount()));
}

const Mesh& Strip() {
    static const Mesh m = slicer_bench::MakeStrip();
    return m;
}
const Mesh& Sphere() {
    static const Mesh m = slicer_bench::MakeSphere();
    return m;
}

void BM_SliceStrip(benchmark::State& s) {
    SliceBench(s, Strip(), slicer_bench::kStripPoint, slicer_bench::kStripNormal, 1);
}
void BM_CopyStrip(benchmark::State& s) { CopyBench(s, Strip()); }
void BM_SliceSphere(benchmark::State& s) {
    SliceBench(s, Sphere(), slicer_bench::kSpherePoint, slicer_bench::kSphereNormal, 1);
}
void BM_SliceSphereNoCaps(benchmark::State& s) {
    SliceBench(s, Sphere(), slicer_bench::kSpherePoint, slicer_bench::kSphereNormal, -1);
}
void BM_CopySphere(benchmark::State& s) { CopyBench(s, Sphere()); }
// A plane that misses: what a blade passing near a strand costs.
void BM_MissStrip(benchmark::State& s) { SliceBench(s, Strip(), {0, 2, 0}, {0, 1, 0}, 1); }

}  // namespace

BENCHMARK(BM_SliceStrip);
BENCHMARK(BM_CopyStrip);
BENCHMARK(BM_MissStrip);
BENCHMARK(BM_SliceSphere);
BENCHMARK(BM_SliceSphereNoCaps);
BENCHMARK(BM_CopySphere);
