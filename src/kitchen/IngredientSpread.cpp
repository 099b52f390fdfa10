/*
 * Drives sprinkling from two button calls that share the spreading flag and the container being
 * used. The start picks a hand, blends it towards its fixed point, waits for that blend, and only
 * then sets the container dropping and the point shaking. The end undoes all of this and can also
 * come during the reach, which the waiting sequence notices by the cleared flag.
 */
#include "src/kitchen/IngredientSpread.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "src/frontend/WarningText.h"
#include "src/interaction/WatchedSequence.h"
#include "src/kitchen/IngredientToSpread.h"
#include "src/kitchen/KitchenHands.h"
#include "src/kitchen/KitchenTrace.h"

namespace salon {

using engine::Sequence;

void IngredientSpread::Awake() { myController = gameObject().GetComponent<ChefController>(); }

IngredientToSpread* IngredientSpread::Held(bool left) const {
    return HeldWith<IngredientToSpread>(myController.get(), left);
}

void IngredientSpread::Shake(engine::Transform* point, bool on) {
    if (!point) return;
    if (auto* a = point->gameObject().GetComponent<engine::Animator>()) a->SetEnabled(on);
}

void IngredientSpread::SpreadIngredients() { StartSequence(StartSpreading()); }

Sequence IngredientSpread::StartSpreading() {
    bool left;
    if (Held(true)) left = true;
    else if (Held(false)) left = false;
    else {
        if (WarningText* w = WarningText::warning.get()) w->ShowWarning("Pick Up Any Ingredient First.", 2.0f);
        co_return;
    }
    // Kept in a member because EndSpreading must stop this same container, whatever the hands hold
    // by then.
    ingToSprd = Held(left);
    ChefController& c = *myController;
    engine::Ref<engine::Transform> point = left ? LeftIkPos : RightIkPos;
    (left ? c.leftStickTarget : c.rightStickTarget) = point;
    engine::SequenceHandle& blend = left ? one : three;
    c.StopSequence(blend);
    const std::shared_ptr<bool> there = StartWatched(
        c, left ? c.leftLerpValue(1.0f, 3.0f, 0.01f) : c.LerpRightHandPositionWeight(1.0f, 3.0f, 0.01f), blend);
    // Set before the reach is over, since EndSpreading does nothing without it and could not cut
    // the reach short.
    spreading = true;
    KitchenTrace(
        KitchenEvent("spread", "start").Str("hand", HandName(left)).Str("from", ingToSprd->gameObject().name()));
    co_await UntilDone(there);
    // The end button during the reach ends the spread: no pieces fall.
    if (!spreading) co_return;
    // The container may have gone during the reach, so it is fetched again before use.
    IngredientToSpread* container = ingToSprd.get();
    if (!container) co_return;
    container->Spread(true);
    Shake(point.get(), true);
}

void IngredientSpread::EndSpreading() {
    if (!spreading || !ingToSprd) return;
    ChefController& c = *myController;
    c.StopSequence(one);
    c.StopSequence(three);
    spreading = false;
    // The container's drop loop tests its own flag, so it ends after its current delay without
    // another piece.
    ingToSprd->spreading = false;
    // Both points are stilled and both hands blended back, as the hand chosen at the start is not
    // remembered.
    Shake(LeftIkPos.get(), false);
    Shake(RightIkPos.get(), false);
    c.StartSequence(c.LerpRightHandPositionWeight(0.0f, 3.0f, 0.01f));
    c.StartSequence(c.leftLerpValue(0.0f, 3.0f, 0.01f));
    // The hands fade back from above the dish, not from wherever their last
    // pick sent them.
    if (engine::Transform* l = c.leftStickTarget.get()) c.lPos = l->position();
    if (engine::Transform* r = c.rightStickTarget.get()) c.rPos = r->position();
    // Cleared only after the positions above have been read through these targets.
    c.leftStickTarget = nullptr;
    c.rightStickTarget = nullptr;
    KitchenTrace(KitchenEvent("spread", "end").Str("from", ingToSprd->gameObject().name()));
}

}  // namespace salon
