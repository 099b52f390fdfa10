/*
 * Adds up the time a pouring bottle's stream spends in this trigger and shows it as a blob. Each
 * physics step of contact adds one fixed step to the amount, which the recipe card compares with
 * its own threshold. The blob is coloured and revealed on first contact, then scaled with the
 * amount.
 */
#include "content/kitchen/SauceSpot.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "src/kitchen/KitchenTrace.h"
#include "src/kitchen/Sauce.h"

namespace salon::content {

void SauceSpot::OnTriggerStay(engine::Collider& other) {
    const Sauce* sauce = other.gameObject().GetComponentInParent<Sauce>();
    if (!sauce || !sauce->Pouring) return;
    engine::GameObject& o = other.gameObject();
    // Only the two stream triggers count; touching the plate with another part of the bottle adds
    // nothing.
    if (&o != sauce->StreamTrigger.get() && &o != sauce->LeftStreamTrigger.get()) return;
    const float before = amount;
    amount += engine::Time::fixedDeltaTime();
    engine::Transform* b = blob.get();
    if (!b) return;
    if (!coloured_) {
        // The first sauce to land gives the blob its colour.
        coloured_ = true;
        if (auto* r = b->gameObject().GetComponent<engine::MeshRenderer>())
            if (engine::MaterialPtr m = r->material()) m->color = sauce->SauceColor;
        b->gameObject().SetActive(true);
    }
    // With fullAfter at 1.5, 0.75 s gives half width; the 0.15 floor makes the first drops
    // visible.
    const float grown = std::clamp(amount / fullAfter, 0.15f, 1.0f);
    b->SetLocalScale({grown, 1.0f, grown});
    // True only on the step that crosses the mark, so it is traced once.
    if (before < fullAfter && amount >= fullAfter)
        KitchenTrace(KitchenEvent("sauce", "landed").Str("on", gameObject().name()).Str("sauce", sauce->Name));
}

}  // namespace salon::content
