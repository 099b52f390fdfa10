/*
 * Keeps an on/off state and enables the check mark to match; SetIsOn ignores an unchanged state
 * and otherwise updates the graphic before notifying listeners.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEvent&) { SetIsOn(!isOn_); }

void Toggle::OnEnable() { UpdateGraphic(); }

void Toggle::UpdateGraphic() {
    if (Graphic* g = checkmark.get()) g->SetEnabled(isOn_);
}

}  // namespace engine
