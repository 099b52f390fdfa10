// The results panel: the coin award, the time read-out, the counting bar,
// the three variants and what resuming from them does.

#include <cmath>

#include "tests/src/gameplay/level/SalonTestScene.h"

namespace salon::test {
namespace {

TEST(CoinAward, PaysInFullUpToHalfAMinuteOverThenFallsTowardHalf) {
    struct Case {
        float timeTaken, optimal, coins;
    };
    // d = time taken - optimal time.
    for (const Case c : {Case{99, 100, 500},   // d = -1
                         Case{100, 100, 500},  // d = 0: full pay, no division by zero
                         Case{115, 100, 500},  // d = 15
                         Case{130, 100, 500},  // d = 30
                         Case{160, 100, 375},  // d = 60
                         Case{400, 100, 275},  // d = 300
                         Case{0, 0, 500}}) {
        EXPECT_NEAR(Manager::CoinAward(c.timeTaken, c.optimal), c.coins, 1e-3f)
            << "taken " << c.timeTaken << " optimal " << c.optimal;
    }
    // The pay never rises as the time grows.
    float last = 1e9f;
    for (float t = 0; t < 2000; t += 7.5f) {
        const float pay = Manager::CoinAward(t, 120);
        EXPECT_LE(pay, last + 1e-3f);
        EXPECT_GT(pay, 250.0f);
        last = pay;
    }
}

TEST(TimeTakenText, MinutesAndSecondsWithHalvesToEven) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case c : {Case{75, "01 : 15"}, Case{9.4f, "00 : 09"}, Case{725, "12 : 05"}, Case{59.5f, "00 : 60"},
                         Case{58.5f, "00 : 58"}, Case{0, "00 : 00"}, Case{600, "10 : 00"}}) {
        EXPECT_EQ(Manager::FormatTimeTaken(c.seconds), c.text) << c.seconds;
    }
}

class ResultsPanel : public SalonTest {
protected:
    void SetUp() override {
        SalonTest::SetUp();
        Build({.levelNum = 2, .chairs = 2});
        e.Step(1.0f / 60.0f);
    }
    // Runs the panel to its end the way the level script does.
    void Show(float accuracy, float timeTaken, bool passed, bool last) {
        // The level script hands in at time scale 1; the counts run on it.
        engine::Time::SetTimeScale(1.0f);
        m->ResetLevelEndParameters();
        finished = false;
        m->StartSequence(Runner(accuracy, timeTaken, passed, last));
        ASSERT_TRUE(RunUntil([&] { return finished; }, 6.0f));
    }
    engine::Sequence Runner(float accuracy, float timeTaken, bool passed, bool last) {
        co_await m->SetLevelEndParameters(accuracy, timeTaken, 100.0f, 0.0f, passed, last);
        finished = true;
    }
    bool finished = false;
};

TEST_F(ResultsPanel, ResetClearsTheReadOutsInTheirRestingFormat) {
    m->AccuracyTxt->text = "88%";
    m->TimeTaken->text = "01 : 02";
    m->AccuracyBar->SetFillAmount(0.9f);
    m->customerTaskFailed->SetActive(true);
    m->ResetLevelEndParameters();
    EXPECT_EQ(m->AccuracyTxt->text, "0%");
    EXPECT_EQ(m->TimeTaken->text, "00:00");
    EXPECT_FLOAT_EQ(m->AccuracyBar->fillAmount(), 0.0f);
    EXPECT_FALSE(m->LEPenalResumeToComplete->gameObject().activeSelf());
    EXPECT_FALSE(m->LEPenalResumeToFail->gameObject().activeSelf());
    EXPECT_FALSE(m->customerTaskFailed->activeSelf());
    EXPECT_EQ(m->LEScreenShot->sprite, nullptr);
}

TEST_F(ResultsPanel, TheBarAndTextCountUpInTwoSecondsAndStopExactly) {
    struct Case {
        float accuracy;
        const char* text;
    };
    for (const Case c : {Case{0.0f, "0%"}, Case{1.0f, "100%"}, Case{0.734f, "73%"}, Case{-0.2f, "0%"}}) {
        Show(c.accuracy, 0.0f, false, false);
        // With no time to count the panel is up at once; the bar goes on
        // counting for its two seconds.
        Run(2.1f);
        EXPECT_EQ(m->AccuracyTxt->text, c.text) << c.accuracy;
        EXPECT_FLOAT_EQ(m->AccuracyBar->fillAmount(), std::fmax(0.0f, c.accuracy)) << c.accuracy;
        EXPECT_EQ(m->TimeTaken->text, "00:00") << "a time of 0 keeps the reset's format";
    }
}

TEST_F(ResultsPanel, TheTimeCountsUpToTheTimeTaken) {
    Show(0.5f, 75.0f, false, false);
    EXPECT_EQ(m->TimeTaken->text, "01 : 15");
}

TEST_F(ResultsPanel, FailedOffersTryingAgainAndKeepsPlayRunning) {
    Show(0.3f, 40.0f, false, false);
    EXPECT_TRUE(m->customerTaskFailed->activeSelf());
    EXPECT_TRUE(m->LEPenalResumeToFail->gameObject().activeSelf());
    EXPECT_FALSE(m->LEPenalResumeToComplete->gameObject().activeSelf());
    EXPECT_FALSE(m->nextLevelBtn->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(m->GPED);
    EXPECT_EQ(Global::Coin, 0);
}

TEST_F(ResultsPanel, CustomerDoneStopsPlayAndPointsAtTheApronHanger) {
    overlay->AddIndicator(&chairs[0]->transform(), 0);
    Show(0.8f, 40.0f, true, false);
    EXPECT_TRUE(m->customerTaskComplete->activeSelf());
    EXPECT_TRUE(m->LEPenalResumeToComplete->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(overlay->count(), 1);
    EXPECT_TRUE(overlay->ViewOf(m->apronHangingPoint.get()).exists);
    EXPECT_EQ(Global::Coin, 0) << "coins are paid for the level, not per customer";

    m->LevelEndPanel->SetActive(true);
    m->innerBar->SetFillAmount(0.9f);
    m->DoneBtn->SetActive(true);
    m->LEResumeToComplete();
    EXPECT_FALSE(m->LevelEndPanel->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // The next customer starts with an empty bar and no Done of its own yet.
    EXPECT_FLOAT_EQ(m->innerBar->fillAmount(), 0.0f);
    EXPECT_FALSE(m->DoneBtn->activeSelf());
    Run(0.2f);
    EXPECT_GT(CountTraced("toast", {{"text", "Now Move To Next Customer."}}), 0);
}

// A balance near the top of a stored whole number stays there when paid.
TEST_F(ResultsPanel, APayAtTheTopOfTheBalanceStopsThere) {
    Global::Level = 2;
    Global::Coin = 2147483647 - 100;
    Show(0.9f, 130.0f, true, true);
    EXPECT_EQ(Global::Coin, 2147483647);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::Coin), 2147483647);
}

TEST_F(ResultsPanel, LevelCompletePaysTheCoinsStoresThemAndRecordsTheLevel) {
    Global::Level = 2;
    Global::Coin = 1000;
    // 130 s over an optimal 100 s: d = 30 pays in full.
    Show(0.9f, 130.0f, true, true);
    EXPECT_EQ(m->CoinCount->text, "500");
    EXPECT_EQ(Global::Coin, 1500);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::Coin), 1500);
    EXPECT_TRUE(m->GPED);
    EXPECT_TRUE(m->LevelCompleteHeading->gameObject().activeSelf());
    Run(1.0f);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::CompletedLevels), 2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    const auto results = TraceOf("results");
    ASSERT_FALSE(results.empty());
    EXPECT_TRUE(Has(results.back(), {{"variant", "complete"}, {"coins", 500}}));
}

TEST_F(ResultsPanel, ShownCoinsRoundWhileTheBalanceGrowsByTheWholePart) {
    struct Case {
        float award;
        const char* shown;
        int paid;
    };
    for (const Case c : {Case{275.4f, "275", 275}, Case{275.6f, "276", 275}}) {
        // The seconds over the optimal time that earn this award.
        const float d = 30.0f * 250.0f / (c.award - 250.0f);
        Global::Coin = 0;
        Show(1.0f, 100.0f + d, true, true);
        Run(1.0f);  // the level-complete ending runs out before the next case
        EXPECT_EQ(m->CoinCount->text, c.shown) << c.award;
        EXPECT_EQ(Global::Coin, c.paid) << c.award;
    }
}

}  // namespace
}  // namespace salon::test
