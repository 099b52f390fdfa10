#pragma once
// The barber-mode orbit camera. One finger dragging circles the camera
// around a target point on the customer's head; two fingers pinching move it
// closer or farther. The component sits on the camera it moves. Every enable
// re-reads the camera's pose and puts it back at the farthest zoom.

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace salon {

class CameraMovement : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    engine::Vec3 targetOffset;
    float distance = 5.0f;
    float maxDistance = 20.0f;
    float minDistance = 0.6f;
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    int zoomRate = 40;
    float zoomDampening = 5.0f;
    float xDeg = 0.0f;
    float yDeg = 0.0f;
    float currentDistance = 0.0f;
    float desiredDistance = 0.0f;
    engine::Quat currentRotation;
    engine::Quat desiredRotation;
    engine::Quat rotation;
    engine::Vec3 position;
    // Raised once the camera has been moved for the frame. What keeps the
    // camera out of the scene's things corrects the pose here, so it always
    // sees the orbit's move of the same frame, whichever of the two the
    // frame happens to run first.
    engine::EventList<> OnMoved;

    void Init();
    // Wraps an angle once toward [-360, 360], then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Rotate(float dt);
    void Zoom(float dt);
    bool Move();  // false when there is no target to move round
};

}  // namespace salon
