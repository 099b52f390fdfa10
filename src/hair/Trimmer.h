#pragma once
// The trimmer: it buzzes while held and trims whenever the finger is not
// moving down the screen, turning to lie flat on the surface it runs over.

#include "src/hair/Instrument.h"

namespace salon {

class Trimmer : public Instrument {
public:
    float rotationSpeed = 0.0f;
    float backReachTime = 0.0f;
    engine::Vec3 minRotation;
    engine::Vec3 maxRotation;
    engine::Vec3 DragPositionOffset;
    engine::Vec2 RaycastScreenOffset;

    void PickedWorking(const engine::Touch& mainTouch, uint32_t mask) override;
    engine::Quat ClampRotation(const engine::Quat& rot) const { return Clamp(rot, minRotation, maxRotation); }

protected:
    bool Cutting(const engine::Touch& t) const override { return t.deltaPosition.y >= 0.0f; }
    engine::Vec3 dragOffset() const override { return DragPositionOffset; }
    engine::Vec2 rayScreenOffset() const override { return RaycastScreenOffset; }
    void OnDragBegin() override;
    void OnSurface(const engine::RaycastHit& hit) override;
    void OnDragEnd() override;
};

}  // namespace salon
