#pragma once
// Saucing at the chopping board: the player turns to the board, the arms
// take the board hierarchy and are drawn with the world, and the bottle
// hand (the left first) locks onto a fixed point over the board and
// squeezes until the end button.
//
// The component sits on the arms object beside the hands controller and the
// chopping action, whose hierarchy switch it borrows.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace salon {

class ChefController;
class Choping;
class Sauce;

class SauceControl : public engine::Component {
public:
    engine::Ref<engine::Transform> LeftIkPos;
    engine::Ref<engine::Transform> RightIkPos;
    engine::Ref<Sauce> sauce;
    bool saucing = false;
    engine::Ref<ChefController> myController;
    engine::Ref<Choping> myChopingController;
    // Blends started by saucing: left position, left rotation, right
    // position, right rotation.
    engine::SequenceHandle one;
    engine::SequenceHandle two;
    engine::SequenceHandle three;
    engine::SequenceHandle four;

    void SuacingCall();
    void EndSaucing();

    void Awake() override;

private:
    Sauce* HeldSauce(bool left) const;
    engine::Sequence StartSaucing();
};

}  // namespace salon
