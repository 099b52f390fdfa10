#pragma once
// One expression of the customer's face, as the scene tunes it.

namespace salon {

struct LookLeftRightSetting {
    bool shouldLookLeftRight = false;
    // Pace of the glance wave, in weight units per second.
    float lookingSpeed = 20.0f;
};

}  // namespace salon
