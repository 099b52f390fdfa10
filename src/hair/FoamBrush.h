#pragma once
// The foam brush: it lathers whatever it touches whichever way the finger
// moves it, and lies flat on the surface it runs over as the trimmer does.
// It makes no sound.

#include "src/hair/Instrument.h"

namespace salon {

class FoamBrush : public Instrument {
public:
    float rotationSpeed = 0.0f;
    float backReachTime = 0.0f;
    engine::Vec3 DragPositionOffset;
    engine::Vec2 RaycastScreenOffset;

    void PickedWorking(const engine::Touch& mainTouch, uint32_t mask) override;

protected:
    // Up, down, sideways or standing still: a brush on the skin leaves foam.
    bool Cutting(const engine::Touch&) const override { return true; }
    engine::Vec3 dragOffset() const override { return DragPositionOffset; }
    engine::Vec2 rayScreenOffset() const override { return RaycastScreenOffset; }
    void OnSurface(const engine::RaycastHit& hit) override;
};

}  // namespace salon
