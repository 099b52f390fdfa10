/*
 * Turns a pointer position or a caller's number into a stored value and shows it through anchors.
 * A press or drag goes to DragTo, which maps the screen point to a fraction of the track and hands
 * it to SetNormalizedValue, and so to SetValue. Values set there, in SetValueWithoutNotify and in
 * OnEnable pass through Clean before UpdateVisuals moves the fill and handle.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float Slider::Clean(float v) const {
    if (!std::isfinite(v)) v = minValue;
    // The limits may run backwards, such as 10 to 0, so they are sorted before clamping.
    float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (std::fabs(maxValue - minValue) < 1e-9f) return 0.0f;
    return InverseLerp(minValue, maxValue, value_);
}

void Slider::SetValue(float v) {
    float c = Clean(v);
    if (c == value_) {
        // An unchanged value sends no event, but the visuals are still refreshed because the
        // limits or direction may have changed.
        UpdateVisuals();
        return;
    }
    value_ = c;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clean(v);
    UpdateVisuals();
}

void Slider::OnEnable() {
    value_ = Clean(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    auto set = [](Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (RectTransform* fill = fillRect.get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        // Reversed, the fill grows from the far edge: right to left at n = 0.25, it spans anchors
        // 0.75 to 1 on x.
        if (reversed) set(mn, axis, 1 - n);
        else set(mx, axis, n);
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        // Both anchors get this value on the sliding axis, while on the other axis the handle
        // spans its parent.
        float at = reversed ? 1 - n : n;
        set(mn, axis, at);
        set(mx, axis, at);
        handle->SetAnchors(mn, mx);
    }
}

void Slider::DragTo(Vec2 p) {
    // The handle slides inside its parent; without a handle the fill's
    // parent, else the slider itself, is the track.
    const GameObject* track = &gameObject();
    if (RectTransform* h = handleRect.get(); h && h->transform().parent())
        track = &h->transform().parent()->gameObject();
    else if (RectTransform* f = fillRect.get(); f && f->transform().parent())
        track = &f->transform().parent()->gameObject();
    UIFrame frame = RectTransform::FrameOf(*track);
    Affine2D inv;
    if (!frame.toScreen.Inverse(inv)) return;
    Vec2 local = inv.Apply(p);
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float len = horizontal ? frame.rect.width : frame.rect.height;
    if (!(len > 0)) return;
    // The rectangle's x is its left edge measured from the pivot: with x = -100 and width 200, a
    // local x of 50 gives 0.75, which becomes 0.25 when reversed.
    float t = horizontal ? (local.x - frame.rect.x) / len : (local.y - frame.rect.y) / len;
    t = Clamp01(t);
    if (reversed) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) { DragTo(e.position); }

void Slider::OnDrag(const PointerEvent& e) { DragTo(e.position); }

}  // namespace engine
