#pragma once
// Writing a half of a cut as a mesh.

#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/slicer/CapBuilder.h"
#include "engine/render/slicer/SliceBuild.h"

namespace engine::slicer {

// Which of the input's attribute streams the halves carry.
struct Streams {
    bool normals, uv, colors;
};

// The attributes of the cut vertices, interpolated once for both halves and
// their caps.
struct CutAttributes {
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<Color> colors;
};
void InterpolateAtCuts(const Mesh& in, const Streams& streams, const std::vector<CutVertex>& cuts, CutAttributes& out);

// Writes half h into `out`: its kept vertices, the vertices on the plane and
// cut on it, then the cap's, with every stream the input carries; its index
// lists; and the cap's triangles in sub-mesh capSubMesh (none if negative).
void WriteHalf(const Mesh& in, const HalfBuild& h, const CutAttributes& atCuts, const Cap& cap, const CapFrame& frame,
               bool lower, int subMeshCount, int capSubMesh, const Streams& streams, Mesh& out);

}  // namespace engine::slicer
