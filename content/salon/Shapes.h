#pragma once
// Procedural meshes for the salon's furniture and tools, and a helper that
// hangs a drawn part under an object. Every mesh here is built around the
// origin with its normals pointing outwards and is wound the way the
// renderer culls (clockwise seen from the front).

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace salon::content {

// A solid of revolution about the y axis: `profile` runs from the bottom up
// as (radius, height) pairs; a radius of 0 closes the solid at that end.
engine::MeshPtr MakeLathe(const std::vector<engine::Vec2>& profile, int segments = 24, bool smooth = true);
// A cylinder (or cone when the radii differ) of the given height, centred on
// the origin, with caps.
engine::MeshPtr MakeCylinder(float radiusBottom, float radiusTop, float height, int segments = 24);
engine::MeshPtr MakeSphere(float radius, int rings = 12, int segments = 24);
// A ring in the XZ plane: `major` to the tube's centre, `minor` the tube's radius.
engine::MeshPtr MakeTorus(float major, float minor, int segments = 32, int sides = 12);
// A box with bevelled vertical edges (table tops, cushions, counters).
engine::MeshPtr MakeRoundedBox(const engine::Vec3& size, float radius, int cornerSegments = 4);
// A flat blade in the XZ plane, tapering from `widthBase` to a point over
// `length` along +z, `thickness` high: scissor blades, razor edges.
engine::MeshPtr MakeBlade(float length, float widthBase, float thickness);

// Turns every triangle so its winding agrees with its vertex normals; shape
// code can then emit triangles in whichever order is clearest.
void OrientToNormals(engine::Mesh& mesh);

// A colour material, lit unless asked otherwise.
engine::MaterialPtr Paint(std::string name, engine::Color color,
                          engine::ShadingKind shading = engine::ShadingKind::Lit);

// A child object drawing `mesh` with `material`, posed in its parent.
engine::GameObject* AddPart(engine::Engine& engine, engine::Transform* parent, std::string name, engine::MeshPtr mesh,
                            engine::MaterialPtr material, const engine::Vec3& position = {},
                            const engine::Vec3& euler = {}, const engine::Vec3& scale = engine::Vec3::one());

// A cube mesh shared by every box part (scaled by the part's transform).
const engine::MeshPtr& UnitCube();

}  // namespace salon::content
