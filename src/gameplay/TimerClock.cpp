#include "src/gameplay/TimerClock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Rotator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Trace.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/TweenScale.h"
#include "src/frontend/Global.h"
#include "src/frontend/WarningText.h"
#include "src/gameplay/Manager.h"
#include "src/gameplay/NeedleAngle.h"

namespace salon {

void TimerClock::Start() {
    if (!Instance) Instance = engine::Ref<TimerClock>(this);
}

float TimerClock::timePassedPercentage() const { return clockTimerOuterBar ? clockTimerOuterBar->fillAmount() : 0.0f; }

void TimerClock::SetQuizTimer(float quizTime) {
    if (!std::isfinite(quizTime) || quizTime <= 0.0f) {
        engine::Log::Error("TimerClock: a countdown of " + std::to_string(quizTime) +
                           " s cannot run (must be above 0); the clock stays as it is");
        return;
    }
    clockTime = quizTime;
    currentTime = quizTime;
    hourNeedle->degreesPerSecond = {0.0f, 0.0f, 30.0f / quizTime};
    minuteNeedle->degreesPerSecond = {0.0f, 0.0f, 360.0f / quizTime};
    quizTimerOuterBarRate = 0.1f / currentTime;
    startAlertDelay = currentTime * clockAlertPercentage / 100.0f;
    ActiveClock();
}

void TimerClock::ShowDial() {
    clockTimerOuterBar->gameObject().SetActive(true);
    hourNeedle->gameObject().SetActive(true);
    minuteNeedle->gameObject().SetActive(true);
}

void TimerClock::ActiveClock() {
    InvokeRepeating(&TimerClock::FillQuizTimerOuterBar, 0.1f, 0.1f, "FillQuizTimerOuterBar");
    InvokeRepeating(&TimerClock::DecreaseTime, 1.0f, 1.0f, "DecreaseTime");
    ShowDial();
}

void TimerClock::ActiveClock(bool /*revived*/) {
    if (!IsInvoking(&TimerClock::FillQuizTimerOuterBar))
        InvokeRepeating(&TimerClock::FillQuizTimerOuterBar, 0.1f, 0.1f, "FillQuizTimerOuterBar");
    if (!IsInvoking(&TimerClock::DecreaseTime)) InvokeRepeating(&TimerClock::DecreaseTime, 1.0f, 1.0f, "DecreaseTime");
    if (timePassedPercentage() * 100.0f >= 100.0f - clockAlertPercentage) PlayAlertClip();
    ShowDial();
}

// The ring stays full after a time-up and the clock keeps ticking (a
// customer left in the chair is timed out again), but the time left does not
// go below nothing: a revival adds its share to zero, not to the seconds the
// results stood open after the time ran out.
void TimerClock::DecreaseTime() { currentTime = std::max(0.0f, currentTime - 1.0f); }

void TimerClock::FillQuizTimerOuterBar() {
    engine::Image& ring = *clockTimerOuterBar;
    ring.SetFillAmount(ring.fillAmount() + quizTimerOuterBarRate);
    const float fill = ring.fillAmount();

    if (fill > 0.85f && !offered) {
        offered = true;
        if (Manager* m = Manager::manager.get()) m->PlaceGetMoreTimeOffer();
        else engine::Log::Warning("TimerClock: no manager to offer more time");
    }
    // The remaining time falls in whole seconds, so for whole-second
    // countdowns this fires exactly at the alert second; a fractional
    // countdown still gets its alert at the first second inside the window.
    if (currentTime <= startAlertDelay && !alertTriggered) {
        alertTriggered = true;
        PlayAlertClip();
    }
    if (fill >= 1.0f && !Global::timeUp) {
        Global::timeUp = true;
        if (WarningText* w = WarningText::warning.get()) w->ShowWarning(kTimeUpMessage, 1.5f);
        else engine::Log::Warning("TimerClock: no toaster to show \"Time Up\"");
        Invoke(&TimerClock::SetTimeUp, 2.0f, "SetTimeUp");
    }
}

void TimerClock::SetTimeUp() {
    if (Manager* m = Manager::manager.get()) m->Submited = true;
    else engine::Log::Warning("TimerClock: time is up but there is no manager to hand the customer in");
}

void TimerClock::PlayAlertClip() {
    scaleTweener = gameObject().GetComponent<engine::TweenScale>();
    if (engine::TweenScale* pulse = scaleTweener.get()) {
        pulse->ResetToBeginning();
        pulse->PlayForward();
    }
    engine::AudioSource& s = *audioSource;
    s.clip = clockAlertClip;
    s.loop = true;
    s.Play();
}

void TimerClock::PlayAlarmClip() {
    engine::AudioSource& s = *audioSource;
    s.Stop();
    s.loop = false;
    if (clockAlarmClip) s.PlayOneShot(clockAlarmClip);
    Invoke(&TimerClock::StopPlayingSound, 3.0f, "StopPlayingSound");
}

void TimerClock::StopPlayingSound() { audioSource->Stop(); }

void TimerClock::ResetCurTime() { currentTime = 0.0f; }

void TimerClock::TimerRevived() {
    const float p = timerRevivalPercentage;
    if (scaleTweener) scaleTweener->SetEnabled(false);
    // Going inactive drops both pending schedules, so the countdown picks up
    // again from a clean state below.
    gameObject().SetActive(false);

    currentTime += clockTime * p / 100.0f;
    const float fill = timePassedPercentage();
    TurnNeedleBack(hourNeedle->transform(), 30.0f * fill, p);
    TurnNeedleBack(minuteNeedle->transform(), 360.0f * fill, p);
    clockTimerOuterBar->SetFillAmount(fill - fill * p / 100.0f);
    Global::timeUp = false;
    offered = false;
    if (engine::Trace::active())
        engine::Trace::Emit("clock", engine::JsonObject()
                                         .Str("event", "revived")
                                         .Num("remaining", currentTime)
                                         .Num("of", clockTime)
                                         .Num("passed", timePassedPercentage()));

    // Back on before scheduling: an inactive object takes no scheduled calls
    // and its audio source cannot start the alert.
    gameObject().SetActive(true);
    ActiveClock(true);
}

void TimerClock::Revived() { ActiveClock(true); }

}  // namespace salon
