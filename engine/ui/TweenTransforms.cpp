// The tweens that drive an object's transform, anchored position or alpha.
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"

namespace engine {

// On an object with a RectTransform, x and y come from the anchored position while z still comes
// from the local position, the same split that SetValue writes.
Vec3 TweenPosition::value() const {
    Vec3 p = transform().localPosition();
    if (const auto* rt = gameObject().GetComponent<RectTransform>())
        return {rt->anchoredPosition.x, rt->anchoredPosition.y, p.z};
    return p;
}

void TweenPosition::SetValue(const Vec3& v) {
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        rt->anchoredPosition = {v.x, v.y};
        Vec3 p = transform().localPosition();
        // The anchored position holds no depth, so z goes through the transform, and only when it
        // differs. x and y are handed back just as they were read.
        if (p.z != v.z) transform().SetLocalPosition({p.x, p.y, v.z});
        return;
    }
    transform().SetLocalPosition(v);
}

void TweenRotation::SetStartToCurrentValue() { from = transform().localEulerAngles(); }
void TweenRotation::SetEndToCurrentValue() { to = transform().localEulerAngles(); }
void TweenRotation::OnTweenUpdate(float f) {
    // Blends the angles before the quaternion is built, so going from 0 to 360 passes through 180
    // at f = 0.5. An f outside 0 to 1 carries on past either end.
    transform().SetLocalRotation(Quat::Euler(Vec3::LerpUnclamped(from, to, f)));
}

void TweenScale::SetStartToCurrentValue() { from = transform().localScale(); }
void TweenScale::SetEndToCurrentValue() { to = transform().localScale(); }
void TweenScale::OnTweenUpdate(float f) { transform().SetLocalScale(Vec3::LerpUnclamped(from, to, f)); }

// Looks for a CanvasGroup before a Graphic, as SetValue does, so both use the same field. With
// neither, the value reads as 0 and writes do nothing.
float TweenAlpha::value() const {
    if (const auto* g = gameObject().GetComponent<CanvasGroup>()) return g->alpha;
    if (const auto* g = gameObject().GetComponent<Graphic>()) return g->color.a;
    return 0.0f;
}

void TweenAlpha::SetValue(float a) {
    if (auto* g = gameObject().GetComponent<CanvasGroup>()) {
        g->alpha = a;
        return;
    }
    if (auto* g = gameObject().GetComponent<Graphic>()) g->color.a = a;
}

}  // namespace engine
