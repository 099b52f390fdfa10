#pragma once
// The countdown dial each customer is served against: a ring that fills as
// the time runs out, two needles, an offer of more time near the end, a
// looping alert in the final stretch, and a hand-in when the time is up.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Image;
class Rotator;
class TweenScale;
}  // namespace engine

namespace salon {

class TimerClock : public engine::Component {
public:
    static inline engine::Ref<TimerClock> Instance;
    // The toast of a ring that has filled.
    static constexpr const char* kTimeUpMessage = "Time Up";

    float clockTime = 0.0f;
    engine::Ref<engine::Image> clockTimerOuterBar;
    engine::Ref<engine::Rotator> hourNeedle, minuteNeedle;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipPtr clockAlertClip, clockAlarmClip;
    float clockAlertPercentage = 10.0f;
    float timerRevivalPercentage = 25.0f;

private:
    float currentTime = 0.0f;
    float quizTimerOuterBarRate = 0.0f;
    float startAlertDelay = 0.0f;
    bool alertTriggered = false;

public:
    engine::Ref<engine::TweenScale> scaleTweener;

private:
    bool offered = false;

public:
    // The fraction of the time that has passed, 0 to 1 (the ring's fill).
    float timePassedPercentage() const;

    void SetQuizTimer(float quizTime);
    void ResetCurTime();
    void TimerRevived();
    void Revived();
    void PlayAlarmClip();

    // Whole seconds left; for displays and tests.
    float remainingTime() const { return currentTime; }

    void Start() override;

private:
    void FillQuizTimerOuterBar();
    void DecreaseTime();
    void SetTimeUp();
    void StopPlayingSound();
    void PlayAlertClip();
    void ActiveClock();
    void ActiveClock(bool revived);
    void ShowDial();
};

}  // namespace salon
