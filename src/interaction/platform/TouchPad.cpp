#include "src/interaction/platform/TouchPad.h"

#include <cmath>

#include "engine/input/Input.h"

namespace salon {

void TouchPad::OnPointerDown(const engine::PointerEvent&) {
    held_ = true;
    moved_ = {};
}

void TouchPad::OnDrag(const engine::PointerEvent& e) {
    if (!held_ || !std::isfinite(e.delta.x) || !std::isfinite(e.delta.y)) return;
    // Pointer events come at the start of the frame, so everything that
    // reads the axes this frame (physics steps, updates) sees this movement.
    moved_ += e.delta;
    engine::Input::SetVirtualAxis(horizontalAxisName, moved_.x * sensitivity);
    engine::Input::SetVirtualAxis(verticalAxisName, moved_.y * sensitivity);
}

void TouchPad::OnPointerUp(const engine::PointerEvent&) { Release(); }

void TouchPad::OnDisable() {
    Release();
    engine::Selectable::OnDisable();
}

void TouchPad::LateUpdate() {
    // Read by now: a frame without movement reads 0 while the finger rests.
    if (!held_) return;
    moved_ = {};
    engine::Input::SetVirtualAxis(horizontalAxisName, 0.0f);
    engine::Input::SetVirtualAxis(verticalAxisName, 0.0f);
}

void TouchPad::Release() {
    const bool was = held_;
    held_ = false;
    moved_ = {};
    if (!was) return;
    engine::Input::ClearVirtualAxis(horizontalAxisName);
    engine::Input::ClearVirtualAxis(verticalAxisName);
}

}  // namespace salon
