// The rewarded videos of the play screen with the house ad service, played
// through taps: more time from the offer at 85 %, the revive after a
// time-up, a skipped video that grants nothing, and the same buttons with
// no ad service at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/screen/ControlNames.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/TweenPosition.h"
#include "src/frontend/AdsManagerWrapper.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"
#include "src/gameplay/Manager.h"
#include "src/gameplay/TimerClock.h"
#include "tests/e2e/GamePlaySceneTest.h"

namespace {

using CN = salon::content::ControlNames;
using salon::AdsManagerWrapper;
using salon::TimerClock;

// Drives the play screen's reward buttons by taps and judges the outcome from the ad service's
// state, the clock and the captured trace. With the service on, a test plays until the offer or
// the failed results show, waits for a video to be ready, taps, and steps until the video ends or
// is skipped. Trace counts add up as a test runs, so a test either clears the capture or compares
// with a count taken earlier. A second fixture leaves the house ads flag alone and expects the
// service instance to be null.
class RewardVideos : public salon::testing::GamePlaySceneTest {
protected:
    // GoogleTest runs the constructor before SetUp, so the flag is already set when any set-up
    // code runs.
    RewardVideos() { houseAds = true; }

    // Dereferences the instance unchecked, so it is usable only while a service exists; the tests
    // without one compare the pointer with null instead.
    AdsManagerWrapper& Ads() { return *AdsManagerWrapper::Instance; }
    TimerClock& Clock() { return *TimerClock::Instance; }
    // A name that isn't found and an object that is inactive both give false, so callers need no
    // null check.
    bool Up(const char* name) {
        engine::GameObject* o = Named(name);
        return o && o->activeInHierarchy();
    }
    // True means only that the button was up and a tap was sent; whether the tap had any effect is
    // for the caller to check.
    bool TapNamed(const char* name) {
        if (!Up(name)) return false;
        TapOn(*Named(name));
        return true;
    }
    size_t TimeUps() const { return CountTraced("toast", {{"text", "Time Up"}}); }

    // The adverts the game puts up by itself are met as a player meets
    // them: the countdown is declined and the interstitial closed.
    void ClearAdverts() {
        // Each pass deals with one advert, so a countdown followed by an interstitial takes two
        // passes. The limit of four keeps an advert that will not go away from looping forever.
        for (int i = 0; i < 4; ++i) {
            if (TapNamed(CN::AdNoThanks)) continue;
            if (!Ads().fullScreenShowing()) return;
            ASSERT_TRUE(StepUntil([&] { return Ads().closeOffered(); }, 3.0f));
            TapNamed(CN::AdClose);
        }
    }

    // Up to the first time-up's results, the failed strip slid in and a
    // video loaded for the revive.
    void FailByTheClock() {
        StartPlaying();
        ASSERT_TRUE(StepUntil([&] { return CountTraced("results", {{"variant", "failed"}}) > 0; }, 240.0f));
        ClearAdverts();
        ASSERT_TRUE(StepUntil([&] { return Up(CN::Revive); }, 3.0f));
        // The button counts as up as soon as it is active, even while its strip is still moving,
        // so the slide gets time to end before anyone taps.
        StepSeconds(0.6f);
        ASSERT_TRUE(StepUntil([&] { return Ads().videoReady(); }, 6.0f));
    }
};

TEST_F(RewardVideos, TheMoreTimeOfferTakenPutsTheRingBackToAboutHalf) {
    StartPlaying();
    engine::TweenPosition* offer = M().GetMoreTimeDlgTween.get();
    ASSERT_NE(offer, nullptr);
    // Counts only the times the panel was shown, so hiding it does not raise the number.
    const auto offered = [&] { return CountTraced("panel", {{"name", "GetMoreTimeDlg"}, {"shown", true}}); };
    ASSERT_TRUE(StepUntil([&] { return offered() > 0; }, 200.0f));
    // Read as soon as the offer appears, since the check after the video halves this very value.
    const float at = Clock().timePassedPercentage();
    EXPECT_NEAR(at, 0.85f, 0.02f);
    StepSeconds(0.5f);  // it slides in
    ASSERT_TRUE(StepUntil([&] { return Ads().videoReady(); }, 5.0f));
    ASSERT_TRUE(TapNamed(CN::MoreTimeWatch));
    ASSERT_TRUE(Ads().videoPlaying());
    ASSERT_TRUE(StepUntil([&] { return !Ads().videoPlaying(); }, 20.0f));
    // An offer at 0.85 should leave the ring at 0.425, so anything from 0.395 to 0.455 passes.
    EXPECT_NEAR(Clock().timePassedPercentage(), at * 0.5f, 0.03f);
    EXPECT_FALSE(offer->forward()) << "the offer slides away";
    EXPECT_EQ(CountTraced("ad", {{"placement", "rewarded video"}, {"outcome", "rewarded"}}), 1u);
    // The offer can be made again in the same customer's run.
    engine::Trace::ClearCaptured();
    // The capture was just cleared, so a count above zero can only come from a second offer.
    ASSERT_TRUE(StepUntil([&] { return offered() > 0; }, 120.0f));
    EXPECT_NEAR(Clock().timePassedPercentage(), 0.85f, 0.02f);
    EXPECT_EQ(TimeUps(), 0u);
}

// Done pressed while the offer is up: the offer goes before the results come,
// so it cannot be taken over them and hide them.
TEST_F(RewardVideos, AHandInTakesDownTheMoreTimeOffer) {
    StartPlaying();
    engine::TweenPosition* offer = M().GetMoreTimeDlgTween.get();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(StepUntil([&] { return CountTraced("panel", {{"name", "GetMoreTimeDlg"}, {"shown", true}}) > 0; },
                          200.0f));
    StepSeconds(0.5f);  // it slides in
    // Makes sure the offer is really in, or the later check that it slid away would prove nothing.
    ASSERT_TRUE(offer->forward());
    // The button is switched on directly, so the test needs no haircut before handing in.
    M().DoneBtn->SetActive(true);
    Step();
    ASSERT_TRUE(TapNamed(CN::DoneButton));
    ASSERT_TRUE(StepUntil([&] { return M().LevelEndPanel->activeSelf(); }, 15.0f));
    EXPECT_FALSE(offer->forward()) << "the offer slid away with the hand-in";
    StepSeconds(10.0f);
    EXPECT_TRUE(M().LevelEndPanel->activeSelf()) << "the results stay until the player leaves them";
    // Nothing is cleared in this test, so the one count is the first offer and a new one would
    // make it two.
    EXPECT_EQ(CountTraced("panel", {{"name", "GetMoreTimeDlg"}, {"shown", true}}), 1u) << "and no new offer came";
}

TEST_F(RewardVideos, AReviveAfterATimeUpRunsTheClockAgainUntilTheRingFills) {
    FailByTheClock();
    // A failed ASSERT inside a helper returns only from that helper, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(TapNamed(CN::Revive));
    ASSERT_TRUE(Ads().videoPlaying());
    ASSERT_TRUE(StepUntil([&] { return !Ads().videoPlaying(); }, 20.0f));
    EXPECT_FALSE(M().LevelEndPanel->activeSelf());
    EXPECT_NEAR(Clock().timePassedPercentage(), 0.5f, 0.02f);
    // Measured against the full clock time: with a clock of 100 seconds, 49 to 51 must remain.
    EXPECT_NEAR(Clock().remainingTime(), Clock().clockTime * 0.5f, 1.0f)
        << "half the customer's time, however long the results stood open";
    // The time-up that led to the revive is already in the count, so later checks compare with
    // this number, not with zero.
    const size_t timeUps = TimeUps();
    const float remaining = Clock().remainingTime();
    StepSeconds(3.0f);
    // Three seconds were stepped and more than two must have gone, which leaves room for a little
    // slack.
    EXPECT_LT(Clock().remainingTime(), remaining - 2.0f) << "the clock runs again";
    ASSERT_TRUE(StepUntil([&] { return Clock().timePassedPercentage() >= 0.95f; }, 120.0f));
    EXPECT_EQ(TimeUps(), timeUps) << "no time-up before the ring is nearly full";
    ASSERT_TRUE(StepUntil([&] { return TimeUps() > timeUps; }, 15.0f));
    EXPECT_GE(Clock().timePassedPercentage(), 0.95f);
}

TEST_F(RewardVideos, ASkippedReviveVideoGrantsNothing) {
    FailByTheClock();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(TapNamed(CN::Revive));
    StepSeconds(1.0f);
    ASSERT_TRUE(TapNamed(CN::AdSkip));
    EXPECT_FALSE(Ads().videoPlaying());
    // Gives a grant that arrives late the time to show itself before the checks.
    StepSeconds(1.0f);
    EXPECT_TRUE(M().LevelEndPanel->activeSelf()) << "the results stay";
    EXPECT_EQ(CountTraced("clock", {{"event", "revived"}}), 0u);
    EXPECT_EQ(CountTraced("ad", {{"placement", "rewarded video"}, {"outcome", "skipped"}}), 1u);
    EXPECT_EQ(CountTraced("ad", {{"placement", "rewarded video"}, {"outcome", "rewarded"}}), 0u);
}

// With no ad service every reward button of the play screen does nothing,
// and play goes on.
class NoAds : public salon::testing::GamePlaySceneTest {};

TEST_F(NoAds, EveryRewardButtonDoesNothing) {
    // Opens the results with the passed or the failed strip sampled at its end position, so the
    // button can be tapped without stepping through the slide.
    const auto results = [](NoAds& t, bool passed) {
        salon::Manager& m = t.M();
        m.LevelEndPanel->SetActive(true);
        engine::TweenPosition* strip = passed ? m.LEPenalResumeToComplete.get() : m.LEPenalResumeToFail.get();
        strip->gameObject().SetActive(true);
        strip->Sample(1.0f, true);
    };
    struct Case {
        const char* button;
        std::function<void(NoAds&)> prepare;
        const char* staysUp;
    };
    // The first two entries hold the helper above by reference, which works because both live
    // until the test ends.
    const Case cases[] = {
        {CN::Revive, [&](NoAds& t) { results(t, false); }, "LevelEndPanel"},
        {CN::CoinVideo, [&](NoAds& t) { results(t, true); }, "LevelEndPanel"},
        {CN::ResumeVideo, [](NoAds& t) { t.M().LevelFailPenal->SetActive(true); }, "LevelFailPanel"},
        {CN::MoreTimeWatch,
         [](NoAds& t) {
             t.M().PlaceGetMoreTimeOffer();
             t.StepSeconds(0.5f);
         },
         "GetMoreTimeDlg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        StartPlaying();
        ASSERT_EQ(AdsManagerWrapper::Instance.get(), nullptr);
        c.prepare(*this);
        // Cleared after the preparation, so that only what the tap causes is counted.
        engine::Trace::ClearCaptured();
        const int coins = salon::Global::Coin;
        engine::GameObject* b = Named(c.button);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->activeInHierarchy());
        TapOn(*b);
        StepSeconds(1.0f);
        EXPECT_TRUE(Named(c.staysUp)->activeInHierarchy());
        EXPECT_EQ(CountTraced("clock", {{"event", "revived"}}), 0u);
        EXPECT_EQ(Traced("ad").size(), 0u);
        EXPECT_EQ(salon::Global::Coin, coins);
        EXPECT_EQ(CountTraced("panel", {{"name", "VideoNotAvailableDlg"}}), 0u) << "no service, no message";
    }
}

}  // namespace
