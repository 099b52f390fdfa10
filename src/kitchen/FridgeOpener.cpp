/*
 * Runs a door action as one timed sequence. The aimed collider leads to the door that owns it, one
 * hand is blended towards a grip, the door is toggled a second later, and then the hand is let go.
 * Whether the door is open is read from and written to the door's own data, so one opener can
 * serve many doors. The four handles are split by hand, so a new blend replaces the earlier one of
 * the same hand.
 */
#include "src/kitchen/FridgeOpener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "src/common/Tags.h"
#include "src/interaction/ChefController.h"
#include "src/kitchen/KitchenTrace.h"
#include "src/kitchen/OpenningObject.h"

namespace salon {

using engine::Sequence;
using engine::SequenceHandle;

void FridgeOpener::Awake() { myController = gameObject().GetComponent<ChefController>(); }

void FridgeOpener::OpenOrClose(bool left, const engine::RaycastHit& hit) {
    engine::Collider* col = hit.collider.get();
    // The collider may belong to a child of the door, such as a handle, so the search goes up
    // through the parents.
    OpenningObject* door = col ? col->gameObject().GetComponentInParent<OpenningObject>() : nullptr;
    if (!door) {
        engine::Log::Warning("FridgeOpener: the door button was pressed without a door in aim");
        return;
    }
    curObjectOpenning = door;
    curObject = &door->Info;
    StartSequence(Work(left, door));
}

Sequence FridgeOpener::Work(bool left, engine::Ref<OpenningObject> door) {
    ChefController& c = *myController;
    SequenceHandle& position = left ? one : three;
    SequenceHandle& rotation = left ? two : four;
    // Stops this hand's earlier pair first; otherwise a reach still running would pull the same
    // weights against the release.
    auto blend = [&c, left](float target, float speed, SequenceHandle& p, SequenceHandle& r) {
        c.StopSequence(p);
        c.StopSequence(r);
        p = c.StartSequence(left ? c.leftLerpValue(target, speed, 0.01f)
                                 : c.LerpRightHandPositionWeight(target, speed, 0.01f));
        r = c.StartSequence(left ? c.LerpLeftRWeight(target, speed, 0.01f) : c.LerpRightRWeight(target, speed, 0.01f));
    };

    // Read before the wait, because the grip must suit the state the door has when the hand sets
    // out.
    const bool wasOpen = door->Info.FridgeOpened;
    engine::Ref<engine::Transform> grip = wasOpen ? door->Info.ClosingIkPos : door->Info.IKPos;
    (left ? c.leftStickTarget : c.rightStickTarget) = grip;
    blend(1.0f, 1.0f, position, rotation);
    c.StartSequence(c.LeanForward(left, grip, 0.0f));
    KitchenTrace(KitchenEvent("door", "start")
                     .Str("hand", HandName(left))
                     .Str("door", door->gameObject().name())
                     .Bool("opening", !wasOpen));
    co_await engine::Seconds(1.0f);

    // The door is fetched again because it may have gone during the wait; the hand is released
    // either way.
    if (OpenningObject* d = door.get()) {
        OpenningObjectInfo& info = d->Info;
        if (info.FridgeOpened) {
            d->TweenPlayReverse();
            info.FridgeOpened = false;
            if (engine::GameObject* tagged = info.ClosingTagObject.get()) tagged->SetTag(Tags::Untagged);
        } else {
            // Rewound first so that opening plays from the beginning of the tween.
            d->TweenResetToBegining();
            d->TweenPlayForward();
            info.FridgeOpened = true;
            if (engine::GameObject* tagged = info.ClosingTagObject.get()) tagged->SetTag(Tags::Fridge);
        }
        KitchenTrace(KitchenEvent("door", "state").Str("door", d->gameObject().name()).Bool("open", info.FridgeOpened));
    }

    blend(0.0f, 2.0f, position, rotation);
    co_await engine::Seconds(1.0f);
    // Cleared only after the fade has had its second, so the hand keeps its target while its
    // weight goes down.
    c.leftStickTarget = nullptr;
    c.rightStickTarget = nullptr;
}

}  // namespace salon
