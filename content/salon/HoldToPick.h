#pragma once
// Press and hold on the right pick button: the press arms the hold ring of
// what the hand's pointer aims at (its touch ray is fed the aim point and
// the hand's reach), the ring fills while the finger stays down, and a full
// ring picks. A press let go before the ring is full is a plain tap and
// picks too; one that already picked by holding does not pick again on
// release. The first time the button shows, the press-and-hold hint pops up.
// Sits on the right pick button, whose click it takes over.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace salon {
class CrossHair;
class TapAndHold;
}  // namespace salon

namespace salon::content {

class HoldToPick : public engine::Component {
public:
    engine::Ref<CrossHair> pointer;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> hint;  // carries the hint's scale tween

    // Bound to the button's click.
    void Clicked();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Arm();
    void Abandon();

    engine::Ref<TapAndHold> armed_;
    bool wasPressed_ = false;
};

}  // namespace salon::content
