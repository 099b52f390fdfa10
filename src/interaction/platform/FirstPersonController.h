#pragma once
// The walking player: moves over the floor with the joystick axes and turns
// the view with the touch-pad axes. The body turns about the vertical axis;
// the camera below it pitches. Walls stop the body (it slides along them),
// the floor carries it over small steps, and it falls onto the floor below
// when it walks off an edge.
//
// The object's position is the player's feet.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace salon {

class FirstPersonController : public engine::Component {
public:
    engine::Ref<engine::Transform> cameraTransform;  // the first-person camera, below this object
    float walkSpeed = 2.0f;                          // units per second at full stick
    float acceleration = 12.0f;                      // how fast the walk reaches the stick's speed (per second)
    float braking = 18.0f;                           // how fast it comes to rest when the stick eases off
    float lookSpeed = 0.15f;                         // degrees per unit of touch-pad axis
    float minPitch = -80.0f;
    float maxPitch = 80.0f;
    float radius = 0.3f;      // how far from a wall the body stays
    float stepOffset = 0.3f;  // highest step walked over
    float gravity = 9.81f;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string lookXAxis = "TouchPad1";
    std::string lookYAxis = "TouchPad2";
    // What the body collides with; carried and worked items are left out.
    uint32_t collisionMask = 0xffffffffu;
    // While set, the view does not turn and the camera's rotation is left to
    // whoever holds it (the chopping board view).
    bool holdCamera = false;

    // Turns the body to a rotation; only its heading is kept.
    void SetRotation(const engine::Quat& rotation);
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

    void Awake() override;
    void Update() override;

private:
    engine::Vec3 Slide(const engine::Vec3& from, const engine::Vec3& move) const;
    engine::Vec3 KeepClear(engine::Vec3 at) const;
    void KeepOnFloor(float dt);
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float fallSpeed_ = 0.0f;
    engine::Vec3 velocity_;  // along the floor
};

}  // namespace salon
