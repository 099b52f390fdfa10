#pragma once
// A simpler countdown dial on its own: the same ring, needles and alert as
// the level clock, without the more-time offer, the toaster or the hand-in.
// It only raises the shared time-up flag when its ring is full.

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

class QuizTimer : public engine::Component {
public:
    float quizTime = 0.0f;
    engine::Ref<engine::Image> quizTimerOuterBar;
    engine::Ref<engine::Rotator> hourNeedle, minuteNeedle;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipPtr clockAlertClip, clockAlarmClip;
    float clockAlertPercentage = 10.0f;
    float timerRevivalPercentage = 50.0f;

private:
    float currentTime = 0.0f;
    float quizTimerOuterBarRate = 0.0f;
    float startAlertDelay = 0.0f;
    bool alertTriggered = false;
    engine::Ref<engine::TweenScale> scaleTweener;

public:
    float timePassedPercentage() const;

    void SetQuizTimer(float time);
    void ResetCurTime();
    void TimerRevived();
    void Revived();
    void RewardMoreTime();
    void OnCancelOffer();
    void PlayAlarmClip();

    float remainingTime() const { return currentTime; }

    void Start() override;

private:
    void FillQuizTimerOuterBar();
    void DecreaseTime();
    void StopPlayingSound();
    void PlayAlertClip();
    void ActiveClock();
    void ActiveClock(bool revived);
    void DeactivateTimer();
    // The pulse tween on the timer's own object, taken on first need.
    engine::TweenScale* Pulse();
};

}  // namespace salon
