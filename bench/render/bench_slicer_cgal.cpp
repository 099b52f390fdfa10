// CGAL's plane clip on the same meshes and planes as bench_slicer, for scale;
// this binary runs bench_slicer's cases too.
// CGAL keeps one side per call, so two halves take two clips of two copies.
// "WithConversion" includes turning our mesh into a Surface_mesh (welding the
// seam copies, which a closed clip needs); "NoConversion" starts from ready
// Surface_mesh copies and times the clips alone.

#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Surface_mesh.h>

#include <map>
#include <tuple>
#include <vector>

#include "bench/render/SlicerBenchMeshes.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// Our mesh as a Surface_mesh, vertices at the same place merged.
SurfaceMesh Convert(const engine::Mesh& mesh) {
    SurfaceMesh out;
    // The key is the exact coordinate triple, so only vertices whose x, y and z compare equal
    // merge; a copy that is off by a rounding step stays a separate vertex.
    std::map<std::tuple<float, float, float>, SurfaceMesh::Vertex_index> welded;
    // Maps each of our vertex numbers to its welded vertex. If vertices 0 and 5 share a place,
    // index[0] and index[5] are the same, so faces on both sides of a seam join there.
    std::vector<SurfaceMesh::Vertex_index> index(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const engine::Vec3& p = mesh.vertices[i];
        // A new key starts with a default vertex index, which names no vertex until the next line
        // fills it in.
        auto [it, added] = welded.try_emplace(std::tuple{p.x, p.y, p.z});
        if (added) it->second = out.add_vertex(Kernel::Point_3(p.x, p.y, p.z));
        index[i] = it->second;
    }
    // Submeshes are flattened into one surface. The t + 2 bound drops an incomplete last triple: a
    // list of 7 indices gives triangles at 0 and 3, then stops.
    for (const auto& list : mesh.subMeshes)
        for (size_t t = 0; t + 2 < list.size(); t += 3)
            out.add_face(index[list[t]], index[list[t + 1]], index[list[t + 2]]);
    return out;
}

Kernel::Plane_3 PlaneOf(engine::Vec3 point, engine::Vec3 normal) {
    return Kernel::Plane_3(Kernel::Point_3(point.x, point.y, point.z), Kernel::Vector_3(normal.x, normal.y, normal.z));
}

// PMP::clip works in place and keeps the side the plane's normal points away from, so the two
// arguments must be separate copies, and the second clip flips the plane to keep the other half.
// With closed set, the cut is capped, which needs a mesh that bounds a volume.
void ClipBoth(SurfaceMesh& lower, SurfaceMesh& upper, const Kernel::Plane_3& plane, bool closed) {
    PMP::clip(lower, plane, CGAL::parameters::clip_volume(closed));
    PMP::clip(upper, plane.opposite(), CGAL::parameters::clip_volume(closed));
}

void WithConversion(benchmark::State& state, const engine::Mesh& mesh, engine::Vec3 point, engine::Vec3 normal,
                    bool closed) {
    Kernel::Plane_3 plane = PlaneOf(point, normal);
    size_t faces = 0;
    for (auto _ : state) {
        // Welding once and copying the result charges each iteration one conversion, one mesh copy
        // and two clips.
        SurfaceMesh lower = Convert(mesh);
        SurfaceMesh upper = lower;
        ClipBoth(lower, upper, plane, closed);
        faces = lower.number_of_faces() + upper.number_of_faces();
        benchmark::DoNotOptimize(lower);
        benchmark::DoNotOptimize(upper);
    }
    state.counters["out_tris"] = double(faces);
}

void NoConversion(benchmark::State& state, const engine::Mesh& mesh, engine::Vec3 point, engine::Vec3 normal,
                  bool closed) {
    Kernel::Plane_3 plane = PlaneOf(point, normal);
    const SurfaceMesh source = Convert(mesh);
    size_t faces = 0;
    for (auto _ : state) {
        // The clips consume their input, so every iteration needs fresh copies; making them is
        // kept off the clock.
        state.PauseTiming();
        SurfaceMesh lower = source, upper = source;
        state.ResumeTiming();
        ClipBoth(lower, upper, plane, closed);
        faces = lower.number_of_faces() + upper.number_of_faces();
        benchmark::DoNotOptimize(lower);
        benchmark::DoNotOptimize(upper);
    }
    state.counters["out_tris"] = double(faces);
}

// Built on first use, in the call's arguments before the timing loop starts, then shared by both
// strip cases.
const engine::Mesh& Strip() {
    static const engine::Mesh m = slicer_bench::MakeStrip();
    return m;
}
const engine::Mesh& Sphere() {
    static const engine::Mesh m = slicer_bench::MakeSphere();
    return m;
}

void BM_CgalClipStrip_WithConversion(benchmark::State& s) {
    // The strip is cut as an open surface, so no cap is asked for.
    WithConversion(s, Strip(), slicer_bench::kStripPoint, slicer_bench::kStripNormal, false);
}
void BM_CgalClipStrip_NoConversion(benchmark::State& s) {
    NoConversion(s, Strip(), slicer_bench::kStripPoint, slicer_bench::kStripNormal, false);
}
void BM_CgalClipSphere_WithConversion(benchmark::State& s) {
    WithConversion(s, Sphere(), slicer_bench::kSpherePoint, slicer_bench::kSphereNormal, true);
}
void BM_CgalClipSphere_NoConversion(benchmark::State& s) {
    NoConversion(s, Sphere(), slicer_bench::kSpherePoint, slicer_bench::kSphereNormal, true);
}

}  // namespace

BENCHMARK(BM_CgalClipStrip_WithConversion);
BENCHMARK(BM_CgalClipStrip_NoConversion);
BENCHMARK(BM_CgalClipSphere_WithConversion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalClipSphere_NoConversion)->Unit(benchmark::kMillisecond);
