/*
 * Handles tools that touch a patch: one tagged in HairTags hides it, the brush foams it. The two
 * meet in generateParticles, which foaming clears so that a later shave sheds no hair.
 */
#include "src/hair/Triggerr1.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "src/common/Tags.h"
#include "src/hair/FoamChecker.h"
#include "src/hair/HairEffects.h"

namespace salon {

void Triggerr1::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& tool = other.gameObject();
    if (HasTag(HairTags, tool)) {
        if (generateParticles) PlaceFallingHair(HairParticlePool.get(), transform().position());
        gameObject().SetActive(false);
    }
    if (generateParticles && tool.CompareTag(Tags::Brush)) {
        // Cleared on the first brush touch, so the patch is counted as foamed only once.
        generateParticles = false;
        renderer = gameObject().GetComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(foamMaterial);
        FoamChecker::foam->IncFoamCount();
    }
}

}  // namespace salon
