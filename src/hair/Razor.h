/*
 * Fits the razor into the drag shared by the hair tools: PickedWorking starts it, and the
 * protected overrides supply the stroke test and both offsets.
 */
#pragma once
// The razor: it shaves on fast downward strokes and makes no sound.

#include "engine/audio/AudioClip.h"
#include "src/hair/Instrument.h"

namespace salon {

class Razor : public Instrument {
public:
    float rotationSpeed = 0.0f;
    float backReachTime = 0.0f;
    engine::Vec3 minRotation;
    engine::Vec3 maxRotation;
    // Reaches the drag through dragOffset(), just as RaycastScreenOffest does through
    // rayScreenOffset().
    engine::Vec3 DragPositionOffset;
    engine::Vec2 RaycastScreenOffest;
    engine::AudioClipPtr clip;

    void PickedWorking(const engine::Touch& mainTouch, uint32_t mask) override;
    engine::Quat ClampRotation(const engine::Quat& rot) const { return Clamp(rot, minRotation, maxRotation); }

protected:
    bool Cutting(const engine::Touch& t) const override { return FastDownStroke(t); }
    engine::Vec3 dragOffset() const override { return DragPositionOffset; }
    engine::Vec2 rayScreenOffset() const override { return RaycastScreenOffest; }
};

}  // namespace salon
