#include "src/interaction/platform/TouchPad.h"

#include <cmath>

#include "engine/input/Input.h"

namespace salon {

void TouchPad::OnPointerDown(const engine::PointerEvent&) {
    held_ = true;
    moved_ = {};
}

void TouchPad::OnDrag(const engine::PointerEvent& e) {
    if (held_ && std::isfinite(e.delta.x) && std::isfinite(e.delta.y)) moved_ += e.delta;
}

void TouchPad::OnPointerUp(const engine::PointerEvent&) { Release(); }

void TouchPad::OnDisable() {
    Release();
    engine::Selectable::OnDisable();
}

void TouchPad::Update() {
    // Pointer events of this frame came before Update: what they moved is
    // this frame's axis value, and a frame without movement reads 0.
    if (!held_) return;
    engine::Input::SetVirtualAxis(horizontalAxisName, moved_.x * sensitivity);
    engine::Input::SetVirtualAxis(verticalAxisName, moved_.y * sensitivity);
    moved_ = {};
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
