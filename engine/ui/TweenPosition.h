#pragma once
// Moves an element between two positions: the anchored position of its
// RectTransform when it has one (z goes to the local position), else the
// local position.

#include "engine/core/Math.h"
#include "engine/ui/Tween.h"

namespace engine {

class TweenPosition : public Tween {
public:
    Vec3 from;
    Vec3 to;
    Vec3 value() const;
    void SetValue(const Vec3& v);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

protected:
    void OnTweenUpdate(float f) override { SetValue(Vec3::LerpUnclamped(from, to, f)); }
};

}  // namespace engine
