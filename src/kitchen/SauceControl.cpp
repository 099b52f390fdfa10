/*
 * Moves the player and arms into a saucing pose at the board, squeezes the held bottle, and undoes
 * the pose at the end. The start runs as a sequence that waits for the hand's rotation blend
 * before it squeezes. The saucing flag links it to the ending, which may come during that wait;
 * the four blend handles let either side stop blends still running.
 */
#include "src/kitchen/SauceControl.h"

#include "engine/core/GameObject.h"
#include "src/common/Layers.h"
#include "src/frontend/WarningText.h"
#include "src/interaction/GeneralMethods.h"
#include "src/interaction/WatchedSequence.h"
#include "src/interaction/platform/FirstPersonController.h"
#include "src/kitchen/Choping.h"
#include "src/kitchen/KitchenHands.h"
#include "src/kitchen/KitchenTrace.h"
#include "src/kitchen/Sauce.h"

namespace salon {

using engine::Sequence;

void SauceControl::Awake() {
    myController = gameObject().GetComponent<ChefController>();
    myChopingController = gameObject().GetComponent<Choping>();
}

Sauce* SauceControl::HeldSauce(bool left) const { return HeldWith<Sauce>(myController.get(), left); }

void SauceControl::SuacingCall() { StartSequence(StartSaucing()); }

Sequence SauceControl::StartSaucing() {
    bool left;
    // The left hand wins when both hold a bottle.
    if (HeldSauce(true)) left = true;
    else if (HeldSauce(false)) left = false;
    else {
        if (WarningText* w = WarningText::warning.get()) w->ShowWarning("Pick Up A Sauce Bottle First", 2.0f);
        co_return;
    }
    Choping& chop = *myChopingController;
    chop.fpsController->SetRotation(engine::Quat::Euler(0.0f, -90.0f, 0.0f));
    chop.SetChoppingHierarchy();
    // At the board the arms are drawn with the world, so the bottle and its
    // stream meet the food instead of floating over it.
    GeneralMethods::ChangeLayer(gameObject(), Layers::Camera1, true);

    sauce = HeldSauce(left);
    ChefController& c = *myController;
    (left ? c.leftStickTarget : c.rightStickTarget) = left ? LeftIkPos : RightIkPos;
    // The left hand uses the first two handles and the right hand the last two, so starting one
    // hand leaves the other's blends alone.
    engine::SequenceHandle& position = left ? one : three;
    engine::SequenceHandle& rotation = left ? two : four;
    c.StopSequence(position);
    c.StopSequence(rotation);
    position =
        c.StartSequence(left ? c.leftLerpValue(1.0f, 3.0f, 0.01f) : c.LerpRightHandPositionWeight(1.0f, 3.0f, 0.01f));
    // The squeeze waits on the rotation blend; the position blend runs beside it and is not waited
    // for.
    const std::shared_ptr<bool> turned =
        StartWatched(c, left ? c.LerpLeftRWeight(1.0f, 1.5f, 0.01f) : c.LerpRightRWeight(1.0f, 1.5f, 0.01f), rotation);
    // Set before the wait, so that an end request during the blend gets past the guard in
    // EndSaucing and the check below sees it.
    saucing = true;
    KitchenTrace(KitchenEvent("sauce", "start").Str("hand", HandName(left)).Str("bottle", sauce->gameObject().name()));
    co_await UntilDone(turned);
    // Ended before the hand got there: nothing to squeeze.
    if (!saucing) co_return;
    if (Sauce* s = sauce.get()) s->PourSauce(true);
}

void SauceControl::EndSaucing() {
    // Without a started saucing there is no board pose to undo, and the hands may be in use by
    // another action.
    if (!saucing) return;
    ChefController& c = *myController;
    // The raising blends must stop before the lowering ones start, or both would drive the same
    // weights in opposite directions.
    for (engine::SequenceHandle* h : {&one, &two, &three, &four}) c.StopSequence(*h);
    saucing = false;
    if (Sauce* s = sauce.get()) s->PourSauce(false);
    // Both hands are lowered, so the ending does not need to know which one held the bottle.
    c.StartSequence(c.LerpRightHandPositionWeight(0.0f, 3.0f, 0.01f));
    c.StartSequence(c.LerpRightRWeight(0.0f, 3.0f, 0.01f));
    c.StartSequence(c.leftLerpValue(0.0f, 3.0f, 0.01f));
    c.StartSequence(c.LerpLeftRWeight(0.0f, 3.0f, 0.01f));
    GeneralMethods::ChangeLayer(gameObject(), Layers::Camera2, true);
    // The hands fade back from where the board held them, not from wherever
    // their last pick sent them.
    if (engine::Transform* l = c.leftStickTarget.get()) c.lPos = l->position();
    if (engine::Transform* r = c.rightStickTarget.get()) c.rPos = r->position();
    // Cleared after their positions were copied, since the copies above read through these
    // references.
    c.leftStickTarget = nullptr;
    c.rightStickTarget = nullptr;
    myChopingController->SetOrignalHierarchy();
    KitchenTrace(KitchenEvent("sauce", "end").Str("bottle", sauce ? sauce->gameObject().name() : std::string()));
}

}  // namespace salon
