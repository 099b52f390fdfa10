#pragma once
// Small meshes built in code: content, tests and benchmarks share them.
// Front faces wind clockwise seen from the front.

#include "engine/render/Mesh.h"

namespace engine {

// A box centred on the origin, flat-shaded (four vertices per face), UVs
// 0..1 on every face.
MeshPtr MakeCubeMesh(const Vec3& size = Vec3::one());
// A rectangle in the XY plane centred on the origin, facing -z (towards a
// camera that looks along +z at it), UVs 0..1.
MeshPtr MakeQuadMesh(float width = 1.0f, float height = 1.0f);

}  // namespace engine
