#pragma once
// Cutting a scene object in two: the object's mesh is sliced by a world
// plane, the lower half stays on the object and the upper half (the side the
// normal points to) becomes a new sibling object that looks the same.

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace engine {

// Cuts `obj` (which needs a MeshFilter with a mesh) by the plane through
// `worldPoint` with `worldNormal`. The new faces are capped and drawn with
// `capMaterial` (no caps when it is null). Returns {obj, upper piece}, or
// {nullptr, nullptr} when the plane misses the mesh or the object cannot be
// cut (logged).
std::pair<GameObject*, GameObject*> SliceObject(GameObject& obj, const Vec3& worldPoint, const Vec3& worldNormal,
                                                std::shared_ptr<Material> capMaterial);

}  // namespace engine
