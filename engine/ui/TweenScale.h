#pragma once
// Scales an object's local scale between two values.

#include "engine/core/Math.h"
#include "engine/ui/Tween.h"

namespace engine {

class TweenScale : public Tween {
public:
    Vec3 from = Vec3::one();
    Vec3 to = Vec3::one();
    void SetStartToCurrentValue() override;
    void SetEndToCurrentValue() override;

protected:
    void OnTweenUpdate(float f) override;
};

}  // namespace engine
