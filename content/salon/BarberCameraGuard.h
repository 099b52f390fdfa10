#pragma once
// Keeps the barber camera out of the chair: the orbit circles the head at
// its distance, and from behind, tilted low, that circle runs through the
// chair's back, which then fills the view and hides the head. After the
// orbit has moved the camera, this looks along the line from the head to
// the camera; where a part of the chair lies on it, or the camera stands in
// one, the camera is tilted up over the part (the least tilt that clears
// it), both where it is now and where the orbit is easing to, so a drag
// lower stops at the top of the chair's back. Sits on the barber camera
// after its orbit.

#include <cstdint>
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

    // Whether a camera at `eye` sees `at` past every part.
    bool Clear(const engine::Vec3& eye, const engine::Vec3& at) const;
    // The least pitch from `pitch` up that sees the target from `yaw` at
    // `distance`, or the orbit's highest pitch when none does.
    float LeastClearPitch(float yaw, float pitch, float distance) const;

    void LateUpdate() override;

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
    mutable std::vector<Box> boxes_;
    mutable std::vector<Shape> shapes_;  // one a part
};

}  // namespace salon::content
