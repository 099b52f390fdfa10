#pragma once
// One expression of the customer's face, as the scene tunes it.

namespace salon {

struct WinkSetting {
    bool shouldWink = false;
    // How fast the wink closes and opens, as a lerp factor per second.
    float winkSpeed = 0.1f;
};

}  // namespace salon
