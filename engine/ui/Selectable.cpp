/*
 * Decides whether an element can be used, from its own flag and the canvas groups above it, and
 * tints its graphic by that and by a count of presses.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The walk starts at this object itself and goes up to the root; a disabled group blocks
    // nothing.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Selectable::OnDisable() { pressCount_ = 0; }

void Selectable::AddPress(int n) {
    // OnDisable zeroes the count, so a negative n arriving afterwards would otherwise take it
    // below zero.
    pressCount_ = pressCount_ + n < 0 ? 0 : pressCount_ + n;
    ApplyTint(IsInteractable());
}

void Selectable::ApplyTint(bool groupsInteractable) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = graphic();
    if (!g) return;
    if (!interactable || !groupsInteractable) g->SetTint(disabledColor);
    else if (pressCount_ > 0) g->SetTint(pressedColor);
    else g->SetTint(normalColor);
}

}  // namespace engine
