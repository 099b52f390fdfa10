#pragma once
// The view while the hands work the chopping board. Chopping and saucing
// hold the camera and leave the arms standing at the board; while they do,
// this looks down at the board and keeps the player from walking off.
// When both are over, the arms are put back under the view where they
// hang, the view turns back to the pitch the player had, and it is the
// player's again.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace salon {
class Choping;
class FirstPersonController;
class SauceControl;
}  // namespace salon

namespace salon::content {

class KitchenView : public engine::Component {
public:
    engine::Ref<FirstPersonController> walker;
    engine::Ref<Choping> chop;
    engine::Ref<SauceControl> sauce;
    engine::Ref<engine::Transform> view;   // the view camera, pitched by the walker
    engine::Ref<engine::Transform> focus;  // what to look at while working the board
    float turnRate = 6.0f;                 // how quickly the view turns, per second

    bool working() const;

    void LateUpdate() override;

private:
    enum class Hold { Free, Board, Returning };
    void TurnTo(float pitch, float dt);
    Hold hold_ = Hold::Free;
    float walkSpeed_ = 0.0f;
};

}  // namespace salon::content
