#pragma once
// Fades the alpha of the canvas group on the object, or else of its graphic
// (image or text).

#include "engine/ui/Tween.h"

namespace engine {

class TweenAlpha : public Tween {
public:
    float from = 1.0f;
    float to = 1.0f;
    float value() const;
    void SetValue(float a);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

protected:
    void OnTweenUpdate(float f) override { SetValue(LerpUnclamped(from, to, f)); }
};

}  // namespace engine
