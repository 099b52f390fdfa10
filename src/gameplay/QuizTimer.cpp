/*
 * Runs a countdown on two repeating schedules: a tenth-of-a-second tick fills the ring, and a
 * one-second tick lowers the remaining time. SetQuizTimer derives the rates from the duration and
 * then starts both. During the run the seconds counter decides when the alert loop begins, while a
 * full ring raises the shared Global::timeUp. The revival calls restart the schedules from the
 * dial's current state.
 */
#include "src/gameplay/QuizTimer.h"

#include <cmath>
#include <string>

#include "engine/anim/Rotator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/TweenScale.h"
#include "src/frontend/Global.h"

namespace salon {

void QuizTimer::Start() { Global::timeUp = false; }

// Gives a fraction rather than a percentage, 0 without a ring; callers multiply by 100.
float QuizTimer::timePassedPercentage() const { return quizTimerOuterBar ? quizTimerOuterBar->fillAmount() : 0.0f; }

void QuizTimer::SetQuizTimer(float time) {
    // The finite check also catches NaN, which would pass the comparison and spoil every rate
    // below.
    if (!std::isfinite(time) || time <= 0.0f) {
        engine::Log::Error("QuizTimer: a countdown of " + std::to_string(time) +
                           " s cannot run (must be above 0); the timer stays as it is");
        return;
    }
    currentTime = time;
    hourNeedle->degreesPerSecond = {0.0f, 0.0f, 30.0f / time};
    minuteNeedle->degreesPerSecond = {0.0f, 0.0f, 360.0f / time};
    // The ring gains this much per 0.1 s tick: for 60 s, 600 ticks fill it from empty.
    quizTimerOuterBarRate = 0.1f / time;
    // Seconds left when the alert starts, not seconds elapsed: 60 s at 10 percent gives 6.
    startAlertDelay = time * clockAlertPercentage / 100.0f;
    ActiveClock();
}

void QuizTimer::ActiveClock() {
    InvokeRepeating(&QuizTimer::FillQuizTimerOuterBar, 0.1f, 0.1f, "FillQuizTimerOuterBar");
    InvokeRepeating(&QuizTimer::DecreaseTime, 1.0f, 1.0f, "DecreaseTime");
    quizTimerOuterBar->gameObject().SetActive(true);
    hourNeedle->SetEnabled(true);
    minuteNeedle->SetEnabled(true);
}

void QuizTimer::ActiveClock(bool /*revived*/) {
    // Restarted rather than added: a second pair of schedules would run the
    // countdown at twice its speed.
    CancelInvoke(&QuizTimer::FillQuizTimerOuterBar);
    CancelInvoke(&QuizTimer::DecreaseTime);
    InvokeRepeating(&QuizTimer::FillQuizTimerOuterBar, 0.1f, 0.1f, "FillQuizTimerOuterBar");
    InvokeRepeating(&QuizTimer::DecreaseTime, 1.0f, 1.0f, "DecreaseTime");
    // The tick starts the alert only once, so a restart inside the alert stretch must start it
    // here; at 10 percent that means a fill of 0.9 or more.
    if (timePassedPercentage() * 100.0f >= 100.0f - clockAlertPercentage) PlayAlertClip();
    quizTimerOuterBar->gameObject().SetActive(true);
    hourNeedle->SetEnabled(true);
    minuteNeedle->SetEnabled(true);
}

void QuizTimer::DecreaseTime() { currentTime -= 1.0f; }

engine::TweenScale* QuizTimer::Pulse() {
    if (!scaleTweener) scaleTweener = gameObject().GetComponent<engine::TweenScale>();
    return scaleTweener.get();
}

void QuizTimer::FillQuizTimerOuterBar() {
    engine::Image& ring = *quizTimerOuterBar;
    ring.SetFillAmount(ring.fillAmount() + quizTimerOuterBarRate);
    const float fill = ring.fillAmount();
    if (currentTime <= startAlertDelay && !alertTriggered) {
        alertTriggered = true;
        PlayAlertClip();
    }
    // The enabled pulse marks a time-up not yet raised; without a pulse on
    // the dial the shared flag itself keeps it from being raised twice.
    engine::TweenScale* pulse = Pulse();
    const bool armed = pulse ? pulse->enabled() : !Global::timeUp;
    if (fill >= 1.0f && armed) {
        Global::timeUp = true;
        if (pulse) pulse->SetEnabled(false);
    }
}

void QuizTimer::PlayAlertClip() {
    if (engine::TweenScale* pulse = Pulse()) pulse->PlayForward();
    engine::AudioSource& s = *audioSource;
    s.clip = clockAlertClip;
    s.loop = true;
    s.Play();
}

void QuizTimer::PlayAlarmClip() {
    engine::AudioSource& s = *audioSource;
    // The alert loops on this same source, so it is stopped first, even when there is no alarm
    // clip.
    s.Stop();
    s.loop = false;
    if (clockAlarmClip) s.PlayOneShot(clockAlarmClip);
    Invoke(&QuizTimer::StopPlayingSound, 3.0f, "StopPlayingSound");
}

void QuizTimer::StopPlayingSound() { audioSource->Stop(); }

void QuizTimer::ResetCurTime() { currentTime = 0.0f; }

void QuizTimer::TimerRevived() {
    const float p = timerRevivalPercentage;
    currentTime += quizTime * p / 100.0f;
    engine::Vec3 h = hourNeedle->transform().localEulerAngles();
    // Each part is set to the share already used: at 30 percent given back, the hour needle stands
    // at 21 degrees, the minute needle at 252 and the ring at 0.7.
    h.z = 30.0f - 30.0f * p / 100.0f;
    hourNeedle->transform().SetLocalEulerAngles(h);
    engine::Vec3 m = minuteNeedle->transform().localEulerAngles();
    m.z = 360.0f - 360.0f * p / 100.0f;
    minuteNeedle->transform().SetLocalEulerAngles(m);
    quizTimerOuterBar->SetFillAmount(1.0f - p / 100.0f);
    // Cleared before the restart, because on a dial without a pulse a raised flag keeps the next
    // time-up from being raised.
    Global::timeUp = false;
    ActiveClock(true);
}

void QuizTimer::Revived() { ActiveClock(true); }

void QuizTimer::RewardMoreTime() { ActiveClock(true); }

void QuizTimer::OnCancelOffer() {
    // Declining ends the time at once, without waiting for the ring; the dial is switched off a
    // second later.
    Global::timeUp = true;
    Invoke(&QuizTimer::DeactivateTimer, 1.0f, "DeactivateTimer");
}

void QuizTimer::DeactivateTimer() { gameObject().SetActive(false); }

}  // namespace salon
