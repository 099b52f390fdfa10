/*
 * Moves a factor between 0 and 1 and hands its eased value to a virtual hook. Update picks the
 * clock and calls Advance, which uses up the delay, steps the factor and applies the style. Sample
 * then eases the factor for OnUpdate, which by default calls OnTweenUpdate.
 */
#include "engine/ui/Tween.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

float Tween::Ease(Method m, float t) {
    t = Clamp01(t);
    switch (m) {
        case Method::Linear:
            return t;
        case Method::EaseIn:
            return t * t;
        case Method::EaseOut:
            return 1 - (1 - t) * (1 - t);
        case Method::EaseInOut:
            return t * t * (3 - 2 * t);
    }
    return t;
}

// The factor is kept, so replaying a finished Once tween in the same direction ends at its first
// step unless the factor is reset first.
void Tween::Play(bool forward) {
    forward_ = forward;
    delayLeft_ = delay > 0 ? delay : 0;
    playing_ = true;
    if (!enabled()) SetEnabled(true);
}

void Tween::ResetToBeginning() {
    playing_ = false;
    factor_ = forward_ ? 0.0f : 1.0f;
    Sample(factor_, false);
}

void Tween::SetTweenFactor(float f) {
    factor_ = std::isfinite(f) ? Clamp01(f) : 0.0f;
    Sample(factor_, false);
}

void Tween::Sample(float factor, bool isFinished) { OnUpdate(Ease(method, factor), isFinished); }

void Tween::OnUpdate(float factor, bool /*isFinished*/) { OnTweenUpdate(factor); }

void Tween::Start() {
    if (playOnStart && !playing_) Play(true);
}

void Tween::Update() {
    if (!playing_) return;
    Engine& e = gameObject().engine();
    Advance(ignoreTimeScale ? e.unscaledDeltaTime() : e.deltaTime());
}

void Tween::Advance(float dt) {
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    if (delayLeft_ > 0) {
        if (dt < delayLeft_) {
            delayLeft_ -= dt;
            return;
        }
        // Time beyond the delay still counts: a 0.5 s step with 0.25 s of delay left moves the
        // tween by 0.25 s.
        dt -= delayLeft_;
        delayLeft_ = 0;
    }
    // A zero duration jumps to the end at the first step.
    float step = duration > 1e-6f ? dt / duration : 2.0f;
    factor_ += forward_ ? step : -step;
    bool done = false;
    switch (style) {
        case Style::Once:
            if (forward_ ? factor_ >= 1 : factor_ <= 0) {
                factor_ = Clamp01(factor_);
                done = true;
            }
            break;
        case Style::Loop:
            // The overshoot is kept: 1.25 becomes 0.25, and in reverse -0.25 becomes 0.75.
            if (factor_ > 1) factor_ -= std::floor(factor_);
            if (factor_ < 0) factor_ += std::ceil(-factor_);
            break;
        case Style::PingPong:
            // Each pass reflects the factor and turns the direction, so 1.25 going forward becomes
            // 0.75 in reverse; a long step may need several.
            while (factor_ > 1 || factor_ < 0) {
                if (factor_ > 1) factor_ = 2 - factor_;
                if (factor_ < 0) factor_ = -factor_;
                forward_ = !forward_;
            }
            break;
    }
    if (!done) {
        Sample(factor_, false);
        return;
    }
    // Cleared before the hook and listeners run, so that a Play call made from them stays in
    // effect.
    playing_ = false;
    Sample(factor_, true);
    onFinished.Invoke();
}

}  // namespace engine
