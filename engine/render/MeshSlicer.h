#pragma once
// Cutting a triangle mesh in two along a plane: pure data in, data out, so the
// scissors can cut thousands of hair strands per drag without touching the
// scene. Moving the halves onto objects is the caller's business.

#include "engine/render/Mesh.h"

namespace engine {

struct SliceResult {
    Mesh lower;        // the part on the negative side of the normal
    Mesh upper;        // the part on the positive side of the normal
    bool hit = false;  // false: the plane missed, both halves are empty
};

// Cuts `mesh` by the plane through `point` with `normal` (both in the mesh's
// local space; the normal need not be unit length).
//
// Vertices closer to the plane than a small tolerance (relative to the mesh's
// extent across the plane) count as lying on it, so a plane through existing
// vertices never makes slivers and a piece can be cut again and again. The plane misses (hit is
// false) when no triangle ends up on each side of it, e.g. when every vertex is
// on one side or on the plane.
//
// Triangles that cross the plane are split; new vertices get interpolated
// normals (renormalised), UVs, colours and blend-shape deltas, and are shared
// by the triangles on each side, as are the kept vertices. Every sub-mesh keeps
// its own index list in each half.
//
// capSubMesh >= 0: where the cut leaves closed loops (a closed mesh, or a tube),
// each half gets a flat cap appended to that sub-mesh (added, empty if need be,
// when the mesh has fewer; indices past 1024 are refused). The lower cap faces
// along the normal, the upper cap against it. Loops inside loops become holes
// (the cut through a ring gives an annulus), islands in holes are capped again,
// loops may be concave, and several loops are capped separately.
// Cut chains that do not close (a flat strip) get no cap. Cap vertices have
// their own normals, UVs projected on the plane in mesh units and the colour
// of the surface where they sit. capSubMesh < 0: no caps.
//
// Bad input (no triangles, non-finite positions, a zero or non-finite normal,
// indices out of range, an index list not made of whole triangles) is a miss
// with a warning naming the mesh. Triangles whose indices repeat are dropped.
//
// Scratch memory is kept per thread between calls, so slicing in a loop does
// not allocate beyond the halves themselves, and threads may slice at once.
SliceResult SliceMesh(const Mesh& mesh, const Vec3& point, const Vec3& normal, int capSubMesh);

}  // namespace engine
