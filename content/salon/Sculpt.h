#pragma once
// Soft, rounded shapes for people, built from a few primitives and merged
// into one mesh so a figure draws in one call: limbs, fingers and necks are
// tubes swept along a spine with a radius at each point and round ends;
// palms, heads and bodies are ellipsoids. Each part can carry its own
// vertex colour (nails on a hand, a sleeve's cuff), and a whole shape can be
// bent by a function of its points.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace salon::content {

// A tube through `spine` (at least two points) with a radius per point,
// `sides` around; its ends are closed by half spheres of the end radii.
engine::MeshPtr Tube(const std::vector<engine::Vec3>& spine, const std::vector<float>& radii, int sides = 10,
                     int capRings = 3);
// An ellipsoid of the given half-axes about the origin.
engine::MeshPtr Ellipsoid(const engine::Vec3& radii, int rings = 10, int segments = 16);

// Gathers parts into one mesh.
class Sculpture {
public:
    // Adds `part`, moved by `place`, its vertices coloured `tint`.
    void Add(const engine::Mesh& part, const engine::Mat4& place, engine::Color tint = engine::Color::white());
    void Add(const engine::MeshPtr& part, const engine::Vec3& at = {}, const engine::Quat& turn = {},
             const engine::Vec3& scale = engine::Vec3::one(), engine::Color tint = engine::Color::white());
    // Moves every point gathered so far (normals follow by finite difference).
    void Bend(const std::function<engine::Vec3(const engine::Vec3&)>& warp);
    // The merged mesh, triangles turned to face along their normals.
    engine::MeshPtr Finish(std::string name);

    engine::Mesh& mesh() { return mesh_; }

private:
    engine::Mesh mesh_;
};

}  // namespace salon::content
