/*
 * Turns requests for expressions into blend-shape weights from 0 to 100. Smile, blink, pain and
 * wink each have a wanted flag in their setting and a separate stop flag, and Update shows them
 * only while the first is set and the second is clear; the glance has just the wanted flag. Most
 * requests also clear the wanted flags of rival expressions, whose weights then fade out over the
 * next frames instead of jumping.
 */
#include "src/hair/mExpressionsManager.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace salon {

namespace {

// Triangle wave 0 -> length -> 0 over 2 x length.
float PingPong(double t, float length) {
    // Also keeps a zero period away from fmod, which would return NaN.
    if (length <= 0.0f) return 0.0f;
    double period = 2.0 * length;
    double r = std::fmod(t, period);
    // fmod keeps the sign of t, so a negative time is shifted into the period: with length 100, t
    // = -30 becomes 170 and yields 30.
    if (r < 0) r += period;
    // With length 100, t = 130 lies on the way down and yields 200 - 130 = 70.
    return static_cast<float>(r <= length ? r : period - r);
}

}  // namespace

// Blinking is left alone, so the customer can blink while smiling.
void mExpressionsManager::Smile() {
    smileSetting.shouldSmile = true;
    shouldStopSmiling = false;
    lookLeftRightSetting.shouldLookLeftRight = false;
    winkSetting.shouldWink = false;
    painSetting.shouldShowPain = false;
}

void mExpressionsManager::WaveAndSmile() {
    // The stop flag is left as it is on purpose: a smile stopped by an
    // earlier episode stays stopped until Smile() clears it.
    smileSetting.shouldSmile = true;
    lookLeftRightSetting.shouldLookLeftRight = false;
    winkSetting.shouldWink = false;
    painSetting.shouldShowPain = false;
    Invoke(&mExpressionsManager::StopSmiling, 7.0f, "StopSmiling");
}

void mExpressionsManager::StopSmiling() {
    shouldStopSmiling = true;
    smileSetting.shouldSmile = false;
}

void mExpressionsManager::Wink() {
    blinkSetting.shouldBlink = false;
    smileSetting.shouldSmile = false;
    lookLeftRightSetting.shouldLookLeftRight = false;
    painSetting.shouldShowPain = false;
    winkSetting.shouldWink = true;
    shouldStopWinking = false;
    // Goes further than clearing the wanted flag: it also sets the stop flag, which keeps a later
    // WaveAndSmile() from showing until Smile() is called.
    StopSmiling();
}

void mExpressionsManager::WinkWithAnimation() { Wink(); }

void mExpressionsManager::StopWinking() {
    shouldStopWinking = true;
    winkSetting.shouldWink = false;
}

void mExpressionsManager::Blink() {
    blinkSetting.shouldBlink = true;
    shouldStopBlinking = false;
}

void mExpressionsManager::StopBlinking() {
    shouldStopBlinking = true;
    blinkSetting.shouldBlink = false;
}

void mExpressionsManager::ShowPain() {
    // Only blinking gives way to pain; a smile, wink or glance already wanted goes on beside it.
    StopBlinking();
    shouldStopPain = false;
    painSetting.shouldShowPain = true;
}

void mExpressionsManager::StopInPain() {
    shouldStopPain = true;
    painSetting.shouldShowPain = false;
}

void mExpressionsManager::LookLeftRight() {
    blinkSetting.shouldBlink = false;
    smileSetting.shouldSmile = false;
    winkSetting.shouldWink = false;
    painSetting.shouldShowPain = false;
    lookLeftRightSetting.shouldLookLeftRight = true;
}

// Unlike LookLeftRight(), this leaves blinking as it is.
void mExpressionsManager::LookLeftRightWithAnimation() {
    smileSetting.shouldSmile = false;
    winkSetting.shouldWink = false;
    painSetting.shouldShowPain = false;
    lookLeftRightSetting.shouldLookLeftRight = true;
}

// Puts smile, wink and pain to rest along with the glance; only blinking keeps its state.
void mExpressionsManager::StopLookLeftRightWithAnimation() {
    StopSmiling();
    lookLeftRightSetting.shouldLookLeftRight = false;
    StopWinking();
    StopInPain();
}

void mExpressionsManager::Approach(int channel, bool on, float speed) {
    float current = skinnedMeshRenderer->GetBlendShapeWeight(channel);
    float target = on ? 100.0f : 0.0f;
    // Covers a share of the remaining distance, so the change slows near the target. At speed 0.1
    // and a 0.02 s frame the share is 0.002: from 0 the weight goes to 0.2, then to about 0.4.
    skinnedMeshRenderer->SetBlendShapeWeight(channel, engine::Lerp(current, target, engine::Time::deltaTime() * speed));
}

void mExpressionsManager::Update() {
    // Blink and glance read their waves from this running clock, so they start wherever the wave
    // stands, not at 0. At 12 s and a speed of 20 the glance gets 240, which wraps to a weight of
    // 40.
    const double now = engine::Time::time();
    auto& face = *skinnedMeshRenderer;

    if (blinkSetting.shouldBlink && !shouldStopBlinking)
        face.SetBlendShapeWeight(kBlink, PingPong(now * blinkSetting.blinkSpeed, 100.0f));
    else Approach(kBlink, false, blinkSetting.blinkSpeed);

    // Asking for both flags lets a set stop flag win over a wanted smile, as WaveAndSmile() relies
    // on.
    Approach(kSmile, smileSetting.shouldSmile && !shouldStopSmiling, smileSetting.smileSpeed);
    Approach(kPain, painSetting.shouldShowPain && !shouldStopPain, painSetting.showPainSpeed);
    Approach(kWink, winkSetting.shouldWink && !shouldStopWinking, winkSetting.winkSpeed);

    // The glance holds its last weight when it stops, so the head does not
    // snap back to the centre.
    if (lookLeftRightSetting.shouldLookLeftRight)
        face.SetBlendShapeWeight(kLookLeftRight, PingPong(now * lookLeftRightSetting.lookingSpeed, 100.0f));
}

}  // namespace salon
