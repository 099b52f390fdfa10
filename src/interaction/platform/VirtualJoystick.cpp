/*
 * Turns a finger's place on the stick into two axis values and moves the knob along with it.
 * Pressing and dragging both go through Follow, while lifting the finger and disabling the
 * component both end in Release.
 */
#include "src/interaction/platform/VirtualJoystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace salon {

void VirtualJoystick::OnPointerDown(const engine::PointerEvent& e) {
    held_ = true;
    Follow(e.position);
}

void VirtualJoystick::OnDrag(const engine::PointerEvent& e) {
    if (held_) Follow(e.position);
}

void VirtualJoystick::OnPointerUp(const engine::PointerEvent&) { Release(); }

void VirtualJoystick::OnDisable() {
    Release();
    engine::Selectable::OnDisable();
}

void VirtualJoystick::Follow(engine::Vec2 screenPoint) {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return;
    const engine::UIFrame frame = rt->frame();
    engine::Affine2D toLocal;
    // A frame that cannot be inverted leaves the last value standing.
    if (!frame.toScreen.Inverse(toLocal)) return;
    // Offset from the centre of the joystick's own rectangle, in canvas units.
    engine::Vec2 offset = toLocal.Apply(screenPoint) - frame.rect.center();
    const float range = movementRange > 0.0f ? movementRange : 1.0f;
    // With a range of 25, an offset of (30, 40) is cut to (15, 20) and gives axes of 0.6 and 0.8.
    if (offset.magnitude() > range) offset = offset.normalized() * range;
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) offset = {};
    value_ = offset / range;
    if (engine::RectTransform* k = knob.get()) k->anchoredPosition = offset;
    engine::Input::SetVirtualAxis(horizontalAxisName, value_.x);
    engine::Input::SetVirtualAxis(verticalAxisName, value_.y);
}

void VirtualJoystick::Release() {
    const bool was = held_;
    held_ = false;
    value_ = {};
    if (engine::RectTransform* k = knob.get()) k->anchoredPosition = {};
    // Disabling a stick nobody holds must not clear axes it is not driving.
    if (!was) return;
    engine::Input::ClearVirtualAxis(horizontalAxisName);
    engine::Input::ClearVirtualAxis(verticalAxisName);
}

}  // namespace salon
