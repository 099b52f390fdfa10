#pragma once
// The customer's face: five blend-shape channels (smile, blink, pain, wink,
// look left-right) that move towards their targets every frame. The public
// operations only set flags; Update does the moving, so scene events can call
// them at any time without fighting over the weights.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "src/hair/BlinkSetting.h"
#include "src/hair/LookLeftRightSetting.h"
#include "src/hair/PainSetting.h"
#include "src/hair/SmileSetting.h"
#include "src/hair/WinkSetting.h"

namespace salon {

class mExpressionsManager : public engine::Component {
public:
    // Blend-shape channels of the face mesh, in mesh order.
    enum Channel { kSmile = 0, kBlink = 1, kPain = 2, kWink = 3, kLookLeftRight = 4, kChannelCount = 5 };

    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    SmileSetting smileSetting;
    WinkSetting winkSetting;
    BlinkSetting blinkSetting;
    PainSetting painSetting;
    LookLeftRightSetting lookLeftRightSetting;
    engine::Ref<engine::Animator> anim;

    void Smile();
    void WaveAndSmile();
    void StopSmiling();
    void Wink();
    void WinkWithAnimation();
    void StopWinking();
    void Blink();
    void StopBlinking();
    void ShowPain();
    void StopInPain();
    void LookLeftRight();
    void LookLeftRightWithAnimation();
    void StopLookLeftRightWithAnimation();

    void Update() override;

    // Read-only views of the stop flags, for the behaviour layer and tests.
    bool stoppedBlinking() const { return shouldStopBlinking; }
    bool stoppedSmiling() const { return shouldStopSmiling; }
    bool stoppedPain() const { return shouldStopPain; }
    bool stoppedWinking() const { return shouldStopWinking; }

private:
    // Moves one channel towards 100 or 0 by the frame-rate dependent lerp.
    void Approach(int channel, bool on, float speed);

    bool shouldStopBlinking = false;
    bool shouldStopSmiling = false;
    bool shouldStopPain = false;
    bool shouldStopWinking = false;
};

}  // namespace salon
