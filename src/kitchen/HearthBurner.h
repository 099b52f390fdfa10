#pragma once
// A burner knob on the stove. A hand sent to it by the hands controller
// turns it a quarter turn on or off when it touches the knob's trigger; the
// flame follows once the turn is complete.

#include "engine/core/EventList.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "src/interaction/BurnerKnob.h"

namespace engine {
class GameObject;
}

namespace salon {

class HearthBurner : public BurnerKnob {
public:
    bool State = false;
    bool goingToTurn = false;
    engine::Ref<engine::Transform> IkPos;
    engine::Ref<engine::Transform> leftIkPos;
    engine::Ref<engine::GameObject> Fire;
    engine::EventList<> OnBurnerON;
    engine::EventList<> OnBurnerOff;
    bool Processing = false;

    engine::Ref<engine::Transform> Grip(bool leftHand) const override;
    void ExpectHand(bool expected) override;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Sequence Turn(engine::Quat target);
};

}  // namespace salon
