/*
 * Schedules one delayed pass that switches off the mesh renderers of the direct children.
 */
#include "src/hair/DisableMeshOfChildren.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace salon {

void DisableMeshOfChildren::Start() { Invoke(&DisableMeshOfChildren::DisableMeshes, 5.0f, "DisableMeshes"); }

void DisableMeshOfChildren::DisableMeshes() {
    // Only renderers go off; the objects stay active, so HairScript can show them again.
    for (engine::Transform* child : transform().children())
        if (auto* r = child->gameObject().GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
}

}  // namespace salon
