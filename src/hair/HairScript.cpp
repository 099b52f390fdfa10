/*
 * Reacts to a touching tool by its tag, hiding the piece, showing its mesh, or both.
 */
#include "src/hair/HairScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "src/hair/HairEffects.h"

namespace salon {

void HairScript::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& tool = other.gameObject();
    if (HasTag(HairTags, tool)) {
        gameObject().SetActive(false);
        if (generateParticles) PlaceFallingHair(transform().position());
    }
    // Not an else: a tag in both lists deactivates the object and still enables its renderer.
    if (HasTag(HairTagsNot, tool))
        if (auto* r = gameObject().GetComponent<engine::MeshRenderer>()) r->SetEnabled(true);
}

}  // namespace salon
