#pragma once
// One expression of the customer's face, as the scene tunes it.

namespace salon {

struct BlinkSetting {
    bool shouldBlink = true;
    // Pace of the blink wave: it runs 0 to 100 and back in 200 / blinkSpeed seconds.
    float blinkSpeed = 0.02f;
};

}  // namespace salon
