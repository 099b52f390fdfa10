#pragma once
// Turns an object's local rotation between two sets of Euler angles
// (degrees; interpolated as angles, so a tween may spin past 180).

#include "engine/core/Math.h"
#include "engine/ui/Tween.h"

namespace engine {

class TweenRotation : public Tween {
public:
    Vec3 from;
    Vec3 to;
    void SetStartToCurrentValue() override;
    void SetEndToCurrentValue() override;

protected:
    void OnTweenUpdate(float f) override;
};

}  // namespace engine
