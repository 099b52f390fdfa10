/*
 * Toggles a burner when an expected hand enters the knob's trigger, then turns the knob over
 * several frames. The new state and its event come at the touch, while the flame waits for the end
 * of the turn.
 */
#include "src/kitchen/HearthBurner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/common/Tags.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/GeneralMethods.h"
#include "src/kitchen/KitchenTrace.h"

namespace salon {

engine::Ref<engine::Transform> HearthBurner::Grip(bool leftHand) const { return leftHand ? leftIkPos : IkPos; }

void HearthBurner::ExpectHand(bool expected) { goingToTurn = expected; }

void HearthBurner::OnTriggerEnter(engine::Collider& other) {
    // Processing keeps a second touch from toggling the burner in mid-turn, and goingToTurn
    // ignores a hand that is merely passing.
    if (!other.gameObject().CompareTag(Tags::PickingHand) || Processing || !goingToTurn) return;
    Processing = true;
    if (ChefController* chef = other.gameObject().GetComponentInParent<ChefController>()) chef->brunerGrabed = true;
    State = !State;
    const engine::Quat target = engine::Quat::Euler(State ? 90.0f : 0.0f, -180.0f, 0.0f);
    StartSequence(Turn(target));
    if (State) OnBurnerON.Invoke();
    else OnBurnerOff.Invoke();
}

// Turns at 90 degrees a second, so the quarter turn takes about one second at any frame rate. Both
// flags are released only at the end, and the next turn needs a new ExpectHand.
engine::Sequence HearthBurner::Turn(engine::Quat target) {
    for (;;) {
        engine::Transform& t = transform();
        if (GeneralMethods::CompareRotation(t.localRotation(), target, 0.1f)) break;
        t.SetLocalRotation(engine::Quat::RotateTowards(t.localRotation(), target, 90.0f * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
    if (engine::GameObject* f = Fire.get()) f->SetActive(State);
    goingToTurn = false;
    Processing = false;
    KitchenTrace(KitchenEvent("burner", "state").Str("knob", gameObject().name()).Bool("on", State));
}

}  // namespace salon
