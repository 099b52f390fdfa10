#pragma once
// A value between minValue and maxValue, shown by a fill rectangle and a
// handle, set by pressing and dragging along the slider.

#include "engine/core/EventList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    // The fill's anchors follow the value; the handle moves inside its parent.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    EventList<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(LerpUnclamped(minValue, maxValue, n)); }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEnable() override;

    // Moves the fill and handle to the value.
    void UpdateVisuals();

private:
    float Clean(float v) const;
    void DragTo(Vec2 screenPoint);
    float value_ = 0.0f;
};

}  // namespace engine
