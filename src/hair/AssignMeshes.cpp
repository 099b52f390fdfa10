/*
 * Pairs mesh filters with mesh colliders purely by their index in the two lists, so a filter with
 * no collider of its own shifts every later pair.
 */
#include "src/hair/AssignMeshes.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"

namespace salon {

void AssignMeshes::Assign() {
    auto filters = gameObject().GetComponentsInChildren<engine::MeshFilter>(true);
    auto colliders = gameObject().GetComponentsInChildren<engine::MeshCollider>(true);
    if (colliders.size() < filters.size())
        engine::Log::Warning("AssignMeshes on '" + gameObject().name() + "': " + std::to_string(filters.size()) +
                             " mesh filters but " + std::to_string(colliders.size()) +
                             " mesh colliders; the extra filters keep their meshes");
    // Stops at the shorter list: with 5 filters and 3 colliders, filters 0 to 2 change and 3 and 4
    // keep theirs.
    for (size_t i = 0; i < filters.size() && i < colliders.size(); ++i)
        filters[i]->SetSharedMesh(colliders[i]->sharedMesh());
}

}  // namespace salon
