// The level clock and the stand-alone quiz dial: the countdown's offer,
// alert, time-up and hand-in, giving time back, and the dial's needles.
#include <cmath>

#include "engine/anim/Rotator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIFactory.h"
#include "src/frontend/WarningText.h"
#include "src/gameplay/Manager.h"
#include "src/gameplay/QuizTimer.h"
#include "src/gameplay/TimerClock.h"
#include "tests/src/support/GameTest.h"

namespace salon {
namespace {

using engine::GameObject;

// A coarse step keeps long countdowns cheap: 150 s takes 3000 steps. The time tolerances in the
// tests have to leave room for it.
constexpr float kDt = 0.05f;

// The needle's turn read back in [0, 360), compared on the circle.
float AngleGap(float a, float b) {
    // Takes the shorter way round the circle. For 359.9 and 0.1 the difference is 359.8, which
    // becomes 0.2, so a needle just short of a full turn counts as close to zero.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// Plain pointers to the parts of one dial, so copying it copies no objects. The level clock and
// the quiz dial are each wired from one of these.
struct Dial {
    GameObject* root = nullptr;
    engine::Image* ring = nullptr;
    engine::Rotator* hour = nullptr;
    engine::Rotator* minute = nullptr;
    engine::AudioSource* speaker = nullptr;
    engine::TweenScale* pulse = nullptr;
};

// Fixture with a real TimerClock, the manager it reports to, the more-time offer and the toaster.
// Tests start a countdown, step game time until something happens, and compare the moment, the
// ring, the needles and the traced sounds, panels and toasts.
class ClockTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        alert = engine::AudioClip::Tone("clockAlert", 990, 0.5f);
        // The components are created and wired inside one Build, and the Step after it is the
        // first frame. Game time is therefore already past zero when a test begins, which is why
        // most of them measure from a start value.
        e.Build([&] {
            engine::Canvas* hud = engine::CreateCanvas(e, "HUD");
            GameObject* mo = e.CreateObject("Manager");
            mo->AddComponent<engine::AudioSource>()->playOnAwake = false;
            m = mo->AddComponent<Manager>();
            GameObject* offer = engine::CreateUIObject(e, "MoreTimeOffer", &hud->transform());
            // Hidden at first, so the panel becoming active marks the moment the offer is made.
            offer->SetActive(false);
            m->GetMoreTimeDlgTween = offer->AddComponent<engine::TweenPosition>();

            GameObject* to = engine::CreateUIObject(e, "Toaster", &hud->transform());
            toaster = to->AddComponent<WarningText>();
            toaster->text = engine::CreateText(e, "ToastText", &to->transform(), "", {300, 40});
            toaster->tween = to->AddComponent<engine::TweenPosition>();

            dial = MakeDial(hud->transform(), "Clock");
            clock = dial.root->AddComponent<TimerClock>();
            clock->clockTimerOuterBar = dial.ring;
            clock->hourNeedle = dial.hour;
            clock->minuteNeedle = dial.minute;
            clock->audioSource = dial.speaker;
            clock->clockAlertClip = alert;
            clock->scaleTweener = dial.pulse;
        });
        e.Step(kDt);
    }

    Dial MakeDial(engine::Transform& parent, const char* name) {
        Dial d;
        d.root = engine::CreateUIObject(e, name, &parent);
        d.speaker = d.root->AddComponent<engine::AudioSource>();
        d.speaker->playOnAwake = false;
        d.pulse = d.root->AddComponent<engine::TweenScale>();
        d.pulse->to = {1.2f, 1.2f, 1.2f};
        d.pulse->style = engine::Tween::Style::PingPong;
        d.ring = engine::CreateImage(e, std::string(name) + "Ring", &d.root->transform(), {100, 100});
        d.ring->type = engine::Image::Type::Filled;
        // The ring's fill is the elapsed share of the countdown and a new countdown does not reset
        // it, so the dial must begin empty.
        d.ring->SetFillAmount(0.0f);
        // The clock sets the speed of these rotators, and the tests read the needles' angles back
        // from their transforms.
        d.hour = engine::CreateUIObject(e, "Hour", &d.root->transform())->AddComponent<engine::Rotator>();
        d.minute = engine::CreateUIObject(e, "Minute", &d.root->transform())->AddComponent<engine::Rotator>();
        return d;
    }

    // Steps until `done` holds (at most `limit` seconds); returns the game
    // time at which it did, or -1.
    template <class F>
    double RunUntil(F done, float limit) {
        // The limit is counted in game time, so the time scale must be above 0 or the loop would
        // not end. The condition is first tested after one step, even if it already holds.
        const double end = e.time() + limit;
        while (e.time() < end) {
            e.Step(kDt);
            if (done()) return e.time();
        }
        return -1;
    }
    // Both dials are given the same alert clip, so this counts the alerts of the clock and the
    // quiz together.
    size_t AlertsPlayed() const { return CountTraced("sound", {{"clip", "clockAlert"}}); }
    size_t OffersShown() const { return CountTraced("panel", {{"name", "MoreTimeOffer"}, {"shown", true}}); }
    size_t TimeUpToasts() const { return CountTraced("toast", {{"text", "Time Up"}, {"duration", 1.5}}); }
    float HourAngle() const { return dial.hour->transform().localEulerAngles().z; }
    float MinuteAngle() const { return dial.minute->transform().localEulerAngles().z; }

    // Runs a 150 s countdown up to the moment its time-up is raised.
    void RunToTimeUp() {
        clock->SetQuizTimer(150);
        // RunUntil gives -1 when the limit passes, so a result above 0 means the flag was raised.
        // The limit leaves one second beyond the countdown.
        ASSERT_GT(RunUntil([] { return Global::timeUp; }, 151.0f), 0.0);
    }

    engine::AudioClipPtr alert;
    Manager* m = nullptr;
    WarningText* toaster = nullptr;
    Dial dial;
    TimerClock* clock = nullptr;
};

TEST_F(ClockTest, ACountdownOffersTimeAlertsTimesUpAndHandsIn) {
    EXPECT_EQ(TimerClock::Instance.get(), clock);
    clock->SetQuizTimer(150);
    EXPECT_EQ(clock->clockTime, 150.0f);
    // The minute needle makes a full turn per countdown, 2.4 degrees a second here, and the hour
    // needle a twelfth of that, 30 degrees in all or 0.2 a second.
    EXPECT_EQ(dial.minute->degreesPerSecond.z, 360.0f / 150.0f);
    EXPECT_EQ(dial.hour->degreesPerSecond.z, 30.0f / 150.0f);

    const double start = e.time();
    const double offer = RunUntil([&] { return m->GetMoreTimeDlgTween->gameObject().activeSelf(); }, 140);
    // The offer comes when the ring is 85% full: 0.85 of 150 s is 127.5 s.
    EXPECT_NEAR(offer - start, 127.5, 0.2);
    EXPECT_NEAR(clock->timePassedPercentage(), 0.85f, 0.002f);

    const double alerting = RunUntil([&] { return AlertsPlayed() > 0; }, 20);
    EXPECT_NEAR(alerting - start, 135.0, 0.15) << "15 s before the end";
    EXPECT_EQ(clock->remainingTime(), 15.0f);
    EXPECT_TRUE(dial.speaker->isPlaying());
    EXPECT_TRUE(dial.speaker->loop);
    EXPECT_TRUE(dial.pulse->isPlaying());

    const double up = RunUntil([] { return Global::timeUp; }, 20);
    EXPECT_NEAR(up - start, 150.0, 0.25);
    EXPECT_EQ(clock->timePassedPercentage(), 1.0f);
    EXPECT_EQ(toaster->text->text, "Time Up");
    EXPECT_FALSE(m->Submited);

    const double handIn = RunUntil([&] { return m->Submited; }, 5);
    // The flag goes up first and the hand-in follows two seconds later, so Submited is still false
    // at the time-up itself.
    EXPECT_NEAR(handIn - up, 2.0, 0.1);
    EXPECT_EQ(OffersShown(), 1u);
    EXPECT_EQ(AlertsPlayed(), 1u);
    EXPECT_EQ(TimeUpToasts(), 1u);
    // The needle goes on turning during the two seconds before the hand-in: 30 degrees plus 2 s at
    // 0.2 degrees a second gives 30.4.
    EXPECT_LT(AngleGap(HourAngle(), 30.4f), 0.5f);

    // The alarm replaces the looping alert and falls silent after 3 s.
    clock->clockAlarmClip = engine::AudioClip::Tone("clockAlarm", 1200, 10.0f);
    clock->PlayAlarmClip();
    EXPECT_FALSE(dial.speaker->loop);
    EXPECT_TRUE(dial.speaker->isPlaying());
    Run(2.9f, kDt);
    EXPECT_TRUE(dial.speaker->isPlaying());
    Run(0.2f, kDt);
    EXPECT_FALSE(dial.speaker->isPlaying());
}

TEST_F(ClockTest, AFullRingRaisesTimeUpAgainOnceTheFlagIsCleared) {
    RunToTimeUp();
    // Goes past the two-second hand-in with the flag still up, to show that a full ring does not
    // raise it a second time.
    Run(3.0f, kDt);
    ASSERT_TRUE(m->Submited);
    EXPECT_EQ(TimeUpToasts(), 1u) << "raised once while the flag stays up";
    m->Submited = false;
    Global::timeUp = false;  // the level script moving on without giving time back
    e.Step(kDt);
    e.Step(kDt);
    EXPECT_TRUE(Global::timeUp);
    Run(2.1f, kDt);
    EXPECT_TRUE(m->Submited);
}

TEST_F(ClockTest, GivingHalfTheTimeBackAtAFullRing) {
    RunToTimeUp();
    const float hourBefore = HourAngle();
    clock->timerRevivalPercentage = 50;
    clock->TimerRevived();
    EXPECT_EQ(clock->timePassedPercentage(), 0.5f);
    EXPECT_NEAR(clock->remainingTime(), 75.0f, 1.0f);
    EXPECT_NEAR(HourAngle(), hourBefore / 2, 0.05f);
    // After a full turn the needle reads close to 0 again, and halving that reading would leave it
    // there. The expected 180 is half of the 360 degrees it really turned.
    EXPECT_NEAR(MinuteAngle(), 180.0f, 1.0f) << "a needle that just went full circle goes back half a turn";
    EXPECT_FALSE(Global::timeUp);
    EXPECT_FALSE(dial.pulse->enabled());

    // It runs again from half the ring; the next time-up needs a full ring,
    // and the offer can be made again on the way.
    const double start = e.time();
    const double up = RunUntil([] { return Global::timeUp; }, 80);
    EXPECT_NEAR(up - start, 75.0, 0.3);
    // The ring restarts at 0.5 and passes 0.85 once more, so a second offer joins the first.
    EXPECT_EQ(OffersShown(), 2u);
    Run(2.1f, kDt);
    EXPECT_TRUE(m->Submited) << "the pending hand-in of the first time-up was dropped with the schedules";
}

// A customer failed by the clock sits before the results while the game
// runs on; the level script clears the time-up after each hand-in, so the
// full ring keeps timing out. Time given back then is the revival's share
// whatever that wait was, and the ring and the count run out together.
TEST_F(ClockTest, ASpentCountdownStandsAtZeroUntilTimeIsGivenBack) {
    RunToTimeUp();
    for (int handIn = 0; handIn < 3; ++handIn) {
        ASSERT_GT(RunUntil([&] { return m->Submited; }, 3.0f), 0.0);
        m->Submited = false;
        Run(5.0f, kDt);  // judged, the failed results shown
        // With the flag cleared, the full ring raises the time-up again in the next round. After
        // the last round no frame is stepped, so the toasts are the first one and two repeats,
        // three in all.
        Global::timeUp = false;
    }
    EXPECT_EQ(TimeUpToasts(), 3u);
    EXPECT_EQ(clock->timePassedPercentage(), 1.0f);
    EXPECT_EQ(clock->remainingTime(), 0.0f);

    clock->timerRevivalPercentage = 50;
    clock->TimerRevived();
    // Exactly half of 150 s. Had the count gone below zero during the waits, the result would be
    // less than 75.
    EXPECT_EQ(clock->remainingTime(), 75.0f);
    EXPECT_EQ(clock->timePassedPercentage(), 0.5f);
    const double start = e.time();
    ASSERT_GT(RunUntil([] { return Global::timeUp; }, 80.0f), 0.0);
    EXPECT_NEAR(e.time() - start, 75.0, 0.3);
    EXPECT_EQ(clock->remainingTime(), 0.0f);
}

TEST_F(ClockTest, MoreTimeAtNinetyPercent) {
    clock->SetQuizTimer(150);
    RunUntil([&] { return clock->timePassedPercentage() >= 0.9f; }, 140);
    const float remaining = clock->remainingTime();
    const float hour = HourAngle(), minute = MinuteAngle();
    clock->timerRevivalPercentage = 50;
    clock->TimerRevived();
    // The ring and the count are changed differently: the fill is scaled by the share that
    // remains, 0.9 to 0.45, while the count gains half of the whole countdown, 75 s.
    EXPECT_NEAR(clock->timePassedPercentage(), 0.45f, 0.001f);
    EXPECT_EQ(clock->remainingTime(), remaining + 75.0f);
    EXPECT_NEAR(HourAngle(), hour / 2, 0.05f);
    EXPECT_NEAR(MinuteAngle(), minute / 2, 0.05f);
}

TEST_F(ClockTest, AFullRefundStartsTheCountdownAfresh) {
    RunToTimeUp();
    clock->ResetCurTime();
    clock->timerRevivalPercentage = 100;
    clock->TimerRevived();
    EXPECT_EQ(clock->timePassedPercentage(), 0.0f);
    EXPECT_EQ(clock->remainingTime(), 150.0f);
    // Compared on the circle because a needle set back to zero may read just under 360.
    EXPECT_LT(AngleGap(HourAngle(), 0.0f), 0.01f);
    EXPECT_LT(AngleGap(MinuteAngle(), 0.0f), 0.01f);
    Run(10.0f, kDt);
    EXPECT_NEAR(clock->timePassedPercentage(), 10.0f / 150.0f, 0.002f);
    EXPECT_NEAR(clock->remainingTime(), 140.0f, 1.0f);
}

// One revival share and the total number of alerts expected after it, including the one already
// played.
struct RevivalCase {
    float percent;
    size_t alerts;
};

class ClockRevivalAlertTest : public ClockTest, public ::testing::WithParamInterface<RevivalCase> {};

TEST_P(ClockRevivalAlertTest, TheAlertRestartsAtOnceOnlyInTheFinalStretch) {
    const RevivalCase c = GetParam();
    clock->SetQuizTimer(150);
    // At 95% of 150 s, 142.5 s have passed, so the alert due at 135 s has played and about 7.5 s
    // remain. Giving back 5% adds 7.5 s, which is still the final 15 s, so the alert starts again.
    // Giving back 50% adds 75 s, and the clock stays quiet.
    RunUntil([&] { return clock->timePassedPercentage() >= 0.95f; }, 150);
    ASSERT_EQ(AlertsPlayed(), 1u);
    clock->timerRevivalPercentage = c.percent;
    clock->TimerRevived();
    EXPECT_EQ(AlertsPlayed(), c.alerts);
    EXPECT_EQ(dial.speaker->isPlaying(), c.alerts == 2u) << "the revival silences the alert on the clock's object";
    Run(20.0f, kDt);
    EXPECT_EQ(AlertsPlayed(), c.alerts) << "the countdown's own alert plays once per clock";
}

INSTANTIATE_TEST_SUITE_P(Revivals, ClockRevivalAlertTest,
                         ::testing::Values(RevivalCase{5.0f, 2u}, RevivalCase{50.0f, 1u}),
                         [](const auto& info) { return "Percent" + std::to_string(int(info.param.percent)); });

TEST_F(ClockTest, ASecondCountdownKeepsTheRingAndAStoppedGameFreezesIt) {
    clock->SetQuizTimer(100);
    Run(40.0f, kDt);
    const float fill = clock->timePassedPercentage();
    EXPECT_NEAR(fill, 0.4f, 0.002f);
    clock->SetQuizTimer(100);
    // The second countdown sets the remaining time back to 100 s but leaves the ring at about 0.4.
    EXPECT_EQ(clock->timePassedPercentage(), fill);
    EXPECT_EQ(clock->remainingTime(), 100.0f);

    e.SetTimeScale(0.0f);
    const float hour = HourAngle();
    Run(5.0f, kDt);
    EXPECT_EQ(clock->timePassedPercentage(), fill);
    EXPECT_EQ(HourAngle(), hour);
}

TEST_F(ClockTest, FractionalCountdownsStillAlert) {
    // Counting down from 37.5 in whole seconds passes 15.5 and 14.5 without touching 15, so an
    // alert that waited for exactly 15 would not play.
    clock->SetQuizTimer(37.5f);
    RunUntil([&] { return Global::timeUp; }, 40);
    EXPECT_EQ(AlertsPlayed(), 1u);
}

TEST_F(ClockTest, OnlyTheFirstClockIsTheInstanceAndBadTimesAreRefused) {
    TimerClock* second = nullptr;
    e.Build([&] { second = e.CreateObject("Clock2")->AddComponent<TimerClock>(); });
    e.Step(kDt);
    EXPECT_EQ(TimerClock::Instance.get(), clock);

    // Zero cannot be used as a length, since the needle speeds divide by it. The call is logged
    // and refused, and the ring is still empty a second later.
    clock->SetQuizTimer(0.0f);
    EXPECT_TRUE(Logged("TimerClock: a countdown of"));
    Run(1.0f, kDt);
    EXPECT_EQ(clock->timePassedPercentage(), 0.0f);
    (void)second;
}

// Adds a quiz dial beside the level clock. That clock is not started here, so an offer, toast or
// hand-in in these tests would have to come from the quiz.
class QuizTimerTest : public ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // Raised beforehand, so that finding it down in the first test proves the quiz clears it
        // on starting.
        Global::timeUp = true;
        e.Build([&] {
            quizDial = MakeDial(e.Find("HUD")->transform(), "Quiz");
            quiz = quizDial.root->AddComponent<QuizTimer>();
            quiz->quizTime = 20;
            quiz->quizTimerOuterBar = quizDial.ring;
            quiz->hourNeedle = quizDial.hour;
            quiz->minuteNeedle = quizDial.minute;
            quiz->audioSource = quizDial.speaker;
            quiz->clockAlertClip = alert;
        });
        e.Step(kDt);
    }
    Dial quizDial;
    QuizTimer* quiz = nullptr;
};

TEST_F(QuizTimerTest, RunsAloneAndOnlyRaisesTheFlag) {
    EXPECT_FALSE(Global::timeUp) << "cleared when the quiz starts";
    EXPECT_EQ(quiz->timerRevivalPercentage, 50.0f);
    quiz->SetQuizTimer(20);
    const double up = RunUntil([] { return Global::timeUp; }, 25);
    // Compared with absolute game time; the tolerance also covers the few setup frames before the
    // countdown.
    EXPECT_NEAR(up, 20.0, 0.3);
    EXPECT_FALSE(quizDial.pulse->enabled());
    EXPECT_EQ(AlertsPlayed(), 1u);
    Run(3.0f, kDt);
    EXPECT_EQ(OffersShown(), 0u);
    EXPECT_EQ(TimeUpToasts(), 0u);
    EXPECT_FALSE(m->Submited);
}

TEST_F(QuizTimerTest, GivingTimeBackSetsTheDialOutrightAndKeepsItsPace) {
    quiz->SetQuizTimer(20);
    Run(12.0f, kDt);
    quiz->TimerRevived();
    // Twelve of 20 s filled the ring to 0.6. The quiz sets it to the share itself, 0.5, where the
    // level clock would scale it to 0.3. The needles go to half of their full travel, 15 and 180
    // degrees.
    EXPECT_EQ(quiz->timePassedPercentage(), 0.5f);
    EXPECT_NEAR(quizDial.hour->transform().localEulerAngles().z, 15.0f, 0.01f);
    EXPECT_NEAR(quizDial.minute->transform().localEulerAngles().z, 180.0f, 0.01f);
    EXPECT_NEAR(quiz->remainingTime(), 8.0f + 10.0f, 1.0f);
    quiz->RewardMoreTime();  // a second restart must not double the pace
    Run(2.0f, kDt);
    // Two seconds add 2/20, from 0.5 to 0.6. Two restarts running side by side would have reached
    // 0.7.
    EXPECT_NEAR(quiz->timePassedPercentage(), 0.6f, 0.01f);
}

TEST_F(QuizTimerTest, DecliningTheOfferEndsTheQuizASecondLater) {
    quiz->SetQuizTimer(20);
    quiz->OnCancelOffer();
    // The flag goes up within the call, while the dial itself stays on screen for another second.
    EXPECT_TRUE(Global::timeUp);
    Run(0.9f, kDt);
    EXPECT_TRUE(quiz->gameObject().activeSelf());
    Run(0.2f, kDt);
    EXPECT_FALSE(quiz->gameObject().activeSelf());
}

}  // namespace
}  // namespace salon
