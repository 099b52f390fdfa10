#pragma once
// Settings of the shaving camera; only the sideways speed is used.

namespace salon {

struct ShaveCameraProperties {
    float distance = 0.0f;
    float xMin = 0.0f;
    float xMax = 0.0f;
    float yMin = 0.0f;
    float yMax = 0.0f;
    float xSpeed = 0.0f;
    float ySpeed = 0.0f;
    float xDampening = 0.0f;
    float disDamping = 0.0f;
};

}  // namespace salon
