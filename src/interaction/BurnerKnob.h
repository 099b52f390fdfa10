#pragma once
// What the hands controller needs of a burner knob: where each hand grips
// it, and word that a hand is on its way (only a hand that was sent turns
// it). The knob itself, with its flame and turn, is a kitchen fixture that
// implements this.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace salon {

class BurnerKnob : public engine::Component {
public:
    virtual engine::Ref<engine::Transform> Grip(bool leftHand) const = 0;
    // True when a hand is sent to the knob, false when it gave up reaching.
    virtual void ExpectHand(bool expected) = 0;
};

}  // namespace salon
