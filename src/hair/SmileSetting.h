#pragma once
// One expression of the customer's face, as the scene tunes it.

namespace salon {

struct SmileSetting {
    bool shouldSmile = false;
    // How fast the smile grows and fades, as a lerp factor per second.
    float smileSpeed = 0.07f;
};

}  // namespace salon
