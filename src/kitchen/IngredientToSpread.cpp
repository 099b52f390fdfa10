/*
 * Drops pieces in a timed loop that runs as long as the flag stays set, with at most one loop kept
 * per container.
 */
#include "src/kitchen/IngredientToSpread.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "src/kitchen/KitchenTrace.h"

namespace salon {

void IngredientToSpread::Spread(bool status) {
    spreading = status;
    // Stopping only clears the flag; the loop sees it once its delay is over.
    if (!status) return;
    // A loop still waiting out its delay would drop alongside the new one.
    StopSequence(loop_);
    loop_ = StartSequence(DropLoop());
}

// The first piece falls at once: with a delay of 0.5 they come at about 0, 0.5 and 1 second.
engine::Sequence IngredientToSpread::DropLoop() {
    while (spreading) {
        Drop();
        spreadedOnce = true;
        co_await engine::Seconds(delay);
    }
}

void IngredientToSpread::Drop() {
    engine::GameObject* piece = engine::Instantiate(obj, transform().position(), engine::Quat::identity());
    if (!piece) return;
    if (auto* body = piece->GetComponent<engine::Rigidbody>()) engine::Destroy(body, 2.0f);
    ++dropped_;
    KitchenTrace(KitchenEvent("spread", "piece").Str("from", gameObject().name()).Int("pieces", dropped_));
}

}  // namespace salon
