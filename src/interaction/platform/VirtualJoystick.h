#pragma once
// The on-screen joystick: dragging its knob away from the centre drives two
// named axes ("Horizontal", "Vertical") from -1 to 1. Letting go recentres
// the knob and hands the axes back to the input source (keyboard, replay).

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace salon {

class VirtualJoystick : public engine::Selectable {
public:
    VirtualJoystick() { transition = Transition::None; }

    float movementRange = 80.0f;  // knob travel for a full axis, in canvas units
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    engine::Ref<engine::RectTransform> knob;

    engine::Vec2 value() const { return value_; }

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnDisable() override;

private:
    void Follow(engine::Vec2 screenPoint);
    void Release();
    engine::Vec2 value_;
    bool held_ = false;
};

}  // namespace salon
