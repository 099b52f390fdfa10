/*
 * Fills a scoop on contact with a tub zone and empties it by spawning a loose ball. The fill flag
 * and the visible ball carry the state between the two, and the material passes from the zone to
 * the held ball and from there to the dropped one.
 */
#include "src/kitchen/Scoop.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "src/common/Layers.h"
#include "src/common/Tags.h"
#include "src/interaction/GeneralMethods.h"
#include "src/kitchen/KitchenTrace.h"

namespace salon {

namespace {

// Gives null for an object without a renderer, which callers take as a reason to keep the look
// already there.
engine::MaterialPtr LookOf(const engine::GameObject& o) {
    const auto* r = o.GetComponent<engine::MeshRenderer>();
    return r ? r->sharedMaterial() : nullptr;
}

}  // namespace

void Scoop::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::ScoobFillingEnable)) return;
    // Inside the tub the scoop is drawn with the world, so the food hides it.
    GeneralMethods::ChangeLayer(gameObject(), Layers::Camera1, true);
    fill = true;
    if (engine::GameObject* ball = ScoobBall.get()) {
        if (auto* r = ball->GetComponent<engine::MeshRenderer>())
            if (engine::MaterialPtr look = LookOf(other.gameObject())) r->SetSharedMaterial(look);
        ball->SetActive(true);
    }
    KitchenTrace(
        KitchenEvent("scoop", "filled").Str("scoop", gameObject().name()).Str("from", other.gameObject().name()));
}

void Scoop::OnTriggerExit(engine::Collider& other) {
    // Leaving the tub changes just the drawing layer; the scoop stays full until it is emptied.
    if (other.gameObject().CompareTag(Tags::ScoobFillingEnable))
        GeneralMethods::ChangeLayer(gameObject(), Layers::Camera2, true);
}

void Scoop::MakeScoopFall() {
    if (!fill) return;
    // Cleared before the ball is looked up, so a scoop without a ball still becomes empty.
    fill = false;
    engine::GameObject* ball = ScoobBall.get();
    if (!ball) return;
    ball->SetActive(false);
    engine::Transform& at = ball->transform();
    // The new ball takes the place and rotation of the one just hidden, so the food seems to come
    // loose from the scoop.
    engine::GameObject* dropped = engine::Instantiate(FallingScoop, at.position(), at.rotation());
    if (dropped)
        if (auto* r = dropped->GetComponentInChildren<engine::MeshRenderer>(true))
            if (engine::MaterialPtr look = LookOf(*ball)) r->SetSharedMaterial(look);
    KitchenTrace(KitchenEvent("scoop", "dropped").Str("scoop", gameObject().name()));
}

}  // namespace salon
