#pragma once
// One expression of the customer's face, as the scene tunes it.

namespace salon {

struct PainSetting {
    bool shouldShowPain = false;
    // How fast the pained look comes and goes, as a lerp factor per second.
    float showPainSpeed = 0.09f;
};

}  // namespace salon
