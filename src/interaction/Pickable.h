#pragma once
// Anything the hands can take: a hair tool on its rack, the apron, a kitchen
// item. It remembers where it lay. When a hand collider touches it during a
// reach it moves itself into the hand and tells the hands controller the hand
// is full; later it is dropped to fall under physics, or put straight back.
//
// The object needs a trigger collider on its own object, so that the touch
// of a hand reaches this component.

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace salon {

class ChefController;

class Pickable : public engine::Component {
public:
    int holdAnimationIndex = 0;
    int holdChildIndex = 0;
    bool RightGoingToPick = false;
    bool LeftGoingToPick = false;
    bool Picked = false;
    engine::EventList<> OnPicked;
    engine::EventList<> OnDropped;
    engine::EventList<> OnTapHold;
    bool ifChangeChildrenLayer = true;
    engine::Ref<engine::Transform> orgParent;
    engine::Vec3 myLocalPosition;
    engine::Vec3 myLocalEulerAngles;

    // Releases the object to fall from where it is; its temporary physics
    // body goes after 5 s (or `destroyTime`), leaving it where it came to rest.
    void DropMe();
    void DropMe(float destroyTime);
    // Puts the object back at once where it lay at its first frame.
    void ResetToOrignalPosition();

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void RecordOrigin();
    void Release(float bodyLifetime, bool continuous);
    void StopSettling();
    void MarkHandOccupied(engine::Transform& point);
    engine::Sequence SettlePosition(engine::Ref<engine::Transform> point);
    engine::Sequence SettleRotation(engine::Ref<engine::Transform> point);
    const char* HandName() const;

    bool recorded_ = false;
    // Which hand took the object last, for the trace of its release.
    const char* heldBy_ = "none";
    engine::SequenceHandle settlePosition_;
    engine::SequenceHandle settleRotation_;
};

}  // namespace salon
