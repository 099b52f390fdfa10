/*
 * Shows mixing progress by fading an overlay material and shifting its texture at random. Awake
 * takes the starting colour from the material, and later calls change just its alpha.
 */
#include "src/kitchen/Mixable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"

namespace salon {

void Mixable::Awake() {
    if (newMaterial) newMatColor = newMaterial->GetColor("_Color");
}

void Mixable::MixingVisualEffect(float percentMixed) {
    auto* r = gameObject().GetComponent<engine::MeshRenderer>();
    if (!r || !newMaterial) return;
    // The overlay replaces the renderer's material on the first call, so the object keeps its own
    // look until mixing starts.
    if (!MaterailAssigned) {
        r->SetSharedMaterial(newMaterial);
        MaterailAssigned = true;
    }
    engine::MaterialPtr m = r->sharedMaterial();
    if (!m) return;
    materialOffset.x += engine::Random::Range(0.0f, 0.2f);
    materialOffset.y += engine::Random::Range(0.0f, 0.2f);
    m->SetTextureOffset("_MainTex", materialOffset);
    // A mixture 25% done gets alpha 1 - 0.25 = 0.75.
    newMatColor.a = 1.0f - percentMixed;
    m->SetColor("_Color", newMatColor);
}

}  // namespace salon
