#pragma once
// Base of the elements that take touches. The UI system sends pointer
// events to the selectable found above the top-most graphic under a touch.
// The colour transition tints the target graphic while pressed or disabled.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

struct PointerEvent {
    int fingerId = 0;
    Vec2 position;       // screen pixels
    Vec2 delta;          // since the previous frame
    Vec2 pressPosition;  // where the touch began
};

class Selectable : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::Selectable; }
    bool interactable = true;
    enum class Transition { None, ColorTint };
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // null: a graphic on the same object
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Own flag, enabled, active, and every canvas group above interactable.
    bool IsInteractable() const;
    bool isPressed() const { return pressCount_ > 0; }
    Graphic* graphic() const;

    // Pointer events, sent by the UI system.
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    // Focus (input fields); sent when a press lands on it or elsewhere.
    virtual bool wantsFocus() const { return false; }
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    void OnDisable() override;

    // UI system bookkeeping.
    void AddPress(int n);
    void ApplyTint(bool groupsInteractable);

private:
    int pressCount_ = 0;
};

}  // namespace engine
