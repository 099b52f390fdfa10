/*
 * Turns a pour request into a single drop of the pack's pile. Pouring shows the pile and schedules
 * its release, which then hands it to physics as a free ingredient; ending the pour cancels a
 * release that has not happened yet.
 */
#include "src/kitchen/PowderCarrier.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "src/common/Layers.h"
#include "src/interaction/GeneralMethods.h"
#include "src/kitchen/Ingredient.h"
#include "src/kitchen/KitchenTrace.h"

namespace salon {

void PowderCarrier::Pour(bool status) {
    pouring = status;
    if (status) {
        if (engine::Transform* p = pile.get()) p->gameObject().SetActive(true);
        // A repeated pour replaces the waiting release, so two cannot act on the same pile.
        StopSequence(pending_);
        pending_ = StartSequence(Release());
    } else {
        StopSequence(pending_);
    }
    // Listeners hear both the start and the end of a pour.
    OnPour.Invoke();
}

engine::Sequence PowderCarrier::Release() {
    // The wait leaves a gap between showing the pile and freeing it, in which the release can
    // still be cancelled.
    co_await engine::Seconds(0.0f);
    engine::Transform* p = pile.get();
    if (!p) co_return;
    if (auto* body = p->gameObject().GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
    if (auto* ingredient = p->gameObject().GetComponent<Ingredient>()) ingredient->EnableMe();
    p->SetParent(nullptr, true);
    if (engine::GameObject* d = DummySurface.get()) d->SetActive(false);
    GeneralMethods::ChangeLayer(p->gameObject(), Layers::Camera1, true);
    KitchenTrace(
        KitchenEvent("pour", "powder").Str("carrier", gameObject().name()).Str("pile", p->gameObject().name()));
}

}  // namespace salon
