#pragma once
// The scissors: they cut on fast downward strokes, snapping their blades
// and sounding while dragged, and tell the mesh-cut trigger that a drag is
// under way.

#include <array>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "src/hair/Instrument.h"

namespace salon {

class Scissor : public Instrument {
public:
    float rotationSpeed = 0.0f;
    float backReachTime = 0.0f;
    engine::Vec3 minRotation;
    engine::Vec3 maxRotation;
    engine::Vec3 DragPositionOffset;
    engine::Vec2 RaycastScreenOffest;
    float raycastLength = 50.0f;
    engine::AudioClipPtr clip;
    std::array<engine::Ref<engine::Animation>, 2> scissorAnimations;
    engine::Ref<engine::Animator> dummyHandAnim;

    void PickedWorking(const engine::Touch& mainTouch, uint32_t mask) override;
    engine::Quat ClampRotation(const engine::Quat& rot) const { return Clamp(rot, minRotation, maxRotation); }
    void PlayScissorAnimation();
    void StopScissorAnimation();

protected:
    bool Cutting(const engine::Touch& t) const override { return FastDownStroke(t); }
    engine::Vec3 dragOffset() const override { return DragPositionOffset; }
    engine::Vec2 rayScreenOffset() const override { return RaycastScreenOffest; }
    float rayLength() const override { return raycastLength; }
    void OnDragMove() override;
    void OnDragEnd() override;
};

}  // namespace salon
