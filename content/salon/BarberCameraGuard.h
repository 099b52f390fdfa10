#pragma once
// Keeps the barber camera out of the chair and out of the hair. The orbit
// circles the head at its distance, and from behind, tilted low, that
// circle runs through the chair's back, which then fills the view and
// hides the head. After the orbit has moved the camera, this looks along
// the line from the head to the camera; where a part of the chair lies on
// it, or the camera stands in one, the camera is tilted up over the part
// (the least tilt that clears it), both where it is now and where the orbit
// is easing to, so a drag lower stops at the top of the chair's back.
// Long hair reaches out from the head further than a close zoom: the camera
// backs away along its line of sight until all of the hair lies beyond its
// near plane and a little more, so it never stands among the strands or
// cuts them open. Sits on the barber camera, called by its orbit after
// each move (`Keep`).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Mesh;
class MeshRenderer;
}

namespace salon {
class CameraMovement;
}

namespace salon::content {

class BarberCameraGuard : public engine::Component {
public:
    engine::Ref<CameraMovement> orbit;
    // The parts the camera keeps out of and never looks through.
    std::vector<engine::Ref<engine::MeshRenderer>> keepOut;
    float clearance = 0.06f;  // room around a part: the camera's near plane and a little more
    float pitchStep = 1.0f;   // degrees tried at a time
    // The hair being worked: the root of the seated customer's style, or
    // null when there is none.
    std::function<engine::Transform*()> hair;
    float hairRoom = 0.04f;  // beyond the near plane, hair keeps at least this far ahead of the camera

    // Whether a camera at `eye` sees `at` past every part.
    bool Clear(const engine::Vec3& eye, const engine::Vec3& at) const;
    // Where a camera at `eye` looking along `forward` stands once it has
    // backed out of the hair.
    engine::Vec3 OutOfHair(const engine::Vec3& eye, const engine::Vec3& forward) const;
    // The least pitch from `pitch` up that sees the target from `yaw` at
    // `distance`, or the orbit's highest pitch when none does.
    float LeastClearPitch(float yaw, float pitch, float distance) const;

    // Corrects the camera's pose after the orbit has moved it.
    void Keep();

    void OnEnable() override;

private:
    struct Box {
        engine::Vec3 lo, hi;
    };
    struct Shape {
        const engine::Mesh* mesh = nullptr;
        uint64_t version = 0;
        engine::Bounds local;
    };
    engine::Vec3 EyeAt(float pitch, float yaw, float distance) const;
    // The parts' world boxes widened by the clearance, as they are now.
    void GatherBoxes() const;
    bool ClearOfBoxes(const engine::Vec3& eye, const engine::Vec3& at) const;
    // The hair's outermost points as it is now, in the world.
    void GatherHair() const;
    mutable std::vector<Box> boxes_;
    mutable std::vector<Shape> shapes_;  // one a part
    // The hair's outermost point in each direction from the head's centre,
    // in its style's space, found once a style is first worked: cut hair
    // only gets shorter, so they stay a bound of what is left.
    mutable engine::Ref<engine::Transform> hairRoot_;
    mutable std::vector<engine::Vec3> hairLocal_;
    mutable std::vector<engine::Vec3> hairWorld_;
};

}  // namespace salon::content
