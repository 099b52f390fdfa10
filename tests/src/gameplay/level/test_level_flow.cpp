// A level from its opening fade to its last customer: seating in chairs, the
// apron for each further customer, hand-ins through the Done button and the
// clock's time-up, judging against the minimum accuracy in arrival order,
// sending served customers away, and the tap-to-start overlay.

#include "tests/src/gameplay/level/SalonTestScene.h"

namespace salon::test {
namespace {

using LevelFlow = SalonTest;

TEST_F(LevelFlow, OpensBehindTheFaderShowsThePlayerAndSeatsTheFirstCustomer) {
    Build({.levelNum = 2, .chairs = 2});
    e.Step(1.0f / 60.0f);
    EXPECT_FALSE(m->FPSPlayer->activeSelf()) << "the player appears once the screen is covered";
    EXPECT_TRUE(level->waitingCustomers.empty());
    ASSERT_TRUE(RunUntil([&] { return !level->waitingCustomers.empty(); }, 2.0f));
    EXPECT_TRUE(m->FPSPlayer->activeSelf());
    Customer* c = First();
    EXPECT_EQ(c->sittingPositionInd, level->curSittingIndex);
    EXPECT_EQ(chairs[static_cast<size_t>(c->sittingPositionInd)]->curCustomer.get(), c);
    EXPECT_FALSE(chairs[static_cast<size_t>(c->sittingPositionInd)]->isSeatAvailable());
    EXPECT_EQ(c->transform().position(),
              chairs[static_cast<size_t>(c->sittingPositionInd)]->customerSittingPosition->position());
    EXPECT_GT(clock->remainingTime(), 0.0f) << "the clock runs for the customer";
    e.Step(1.0f / 60.0f);
    const auto arrived = TraceOf("customer");
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_TRUE(Has(arrived[0], {{"event", "arrived"}, {"style", 0}}));
}

TEST_F(LevelFlow, AHairJustShortOfTheMinimumStaysAndIsJudgedAgain) {
    StartLevel({.levelNum = 1, .customers = 1, .minimumAccuracy = 50.0f});
    Customer* c = First();
    Cut(*c, 0.49f);
    HandIn();
    EXPECT_TRUE(Has(TraceOf("results").back(), {{"variant", "failed"}}));
    EXPECT_TRUE(Has(TraceOf("customer").back(), {{"passed", false}}));
    EXPECT_EQ(First(), c) << "a failed customer stays first in the queue";
    EXPECT_TRUE(m->LevelEndPanel->activeSelf());
    EXPECT_TRUE(m->customerTaskFailed->activeSelf());
    EXPECT_FALSE(m->nextLevelBtn->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    m->LEResumeToFail();
    EXPECT_FALSE(m->LevelEndPanel->activeSelf());

    Cut(*c, 0.5f);
    HandIn();
    EXPECT_TRUE(Has(TraceOf("customer").back(), {{"passed", true}}));
    EXPECT_TRUE(Has(TraceOf("results").back(), {{"variant", "complete"}}));
    EXPECT_FALSE(m->customerTaskFailed->activeSelf()) << "the earlier verdict does not linger";
    EXPECT_TRUE(level->waitingCustomers.empty());
    EXPECT_EQ(level->dealtNumCustomers, 1);
    EXPECT_TRUE(m->GPED);
    EXPECT_TRUE(m->nextLevelBtn->activeSelf());
}

// One hand-in at a time: the clock's time-up falling due while a passed
// customer is being judged (the ring filled during the hand-in) must not
// hand in whoever waits next behind the darkened screen, where the waits of
// that second hand-in would stall on the results panel's stopped game.
TEST_F(LevelFlow, AHandInAskedForWhileOneIsJudgedIsDropped) {
    StartLevel({.levelNum = 2, .chairs = 2, .customers = 2, .customerTime = 150.0f});
    ASSERT_TRUE(RunUntil([this] { return level->waitingCustomers.size() == 2; }, 120.0f));
    e.Step(1.0f / 60.0f);
    Cut(*First(), 0.9f);
    const size_t judgedBefore = TraceOf("customer").size();
    m->DoneBtn->SetActive(true);
    ASSERT_TRUE(services.ui->Click(*done));
    e.Step(1.0f / 60.0f);
    EXPECT_TRUE(Global::timeUp) << "no time-up is raised on top of a hand-in";
    ASSERT_TRUE(RunUntil([&] { return Has(TraceOf("customer").back(), {{"event", "judged"}}); }, 10.0f));
    m->Submited = true;  // as a time-up falling due now would
    ASSERT_TRUE(RunUntil([&] { return !TraceOf("results").empty(); }, 10.0f));
    EXPECT_TRUE(Has(TraceOf("results").back(), {{"variant", "done"}}));
    for (int i = 0; i < 180; ++i) e.Step(1.0f / 60.0f);
    size_t judged = 0;
    const auto customers = TraceOf("customer");
    for (size_t i = judgedBefore; i < customers.size(); ++i)
        if (Has(customers[i], {{"event", "judged"}})) ++judged;
    EXPECT_EQ(judged, 1u) << "the next customer is not handed in untouched";
    EXPECT_FALSE(m->Submited);
    EXPECT_FALSE(Global::timeUp);
    m->LEResumeToComplete();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // The next hand-in judges the next customer, when it is asked for.
    Cut(*First(), 0.9f);
    HandIn();
    EXPECT_TRUE(Has(TraceOf("results").back(), {{"variant", "complete"}}));
}

TEST_F(LevelFlow, CustomersComeInOrderFillFreeChairsAndAreJudgedFirstComeFirstServed) {
    StartLevel({.levelNum = 3, .chairs = 2, .customers = 3, .minimumAccuracy = 40.0f});
    Customer* first = First();
    const int firstChair = first->sittingPositionInd;
    EXPECT_EQ(e.Find("Apron"), nullptr) << "the first customer uses the apron already in the scene";

    // A pass with customers to come: the done variant stops play and points
    // at the hanger where the next apron will be.
    Cut(*first, 0.8f);
    HandIn();
    EXPECT_TRUE(Has(TraceOf("results").back(), {{"variant", "done"}}));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(overlay->ViewOf(m->apronHangingPoint.get()).exists);
    EXPECT_EQ(overlay->count(), 1);

    // With nobody waiting the second customer comes at once, to the other
    // chair, with a new apron on the hanger; nobody else waits, so no bell.
    ASSERT_TRUE(RunUntil([&] { return level->waitingCustomers.size() == 1; }, 1.0f));
    Customer* second = First();
    ASSERT_NE(second, first);
    EXPECT_NE(second->sittingPositionInd, firstChair);
    engine::GameObject* apron = e.Find("Apron");
    ASSERT_NE(apron, nullptr);
    EXPECT_EQ(apron->transform().position(), m->apronHangingPoint->position());
    EXPECT_EQ(CountTraced("toast", {{"text", "Next Customer Is Waiting For You"}}), 0);

    m->LEResumeToComplete();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(m->LevelEndPanel->activeSelf());
    EXPECT_FLOAT_EQ(clock->remainingTime(), clock->clockTime) << "the next customer gets the full time";
    EXPECT_FLOAT_EQ(clock->timePassedPercentage(), 0.0f);

    // Picking the new apron up clears the indicator.
    apron->GetComponent<Pickable>()->Picked = true;
    e.Step(1.0f / 60.0f);
    EXPECT_EQ(overlay->count(), 0);

    // With the second customer's clock most of the way down, the third
    // comes as soon as the first has left, 15 s after its pass, to the
    // chair it freed, while the second still waits.
    clock->clockTimerOuterBar->SetFillAmount(0.8f);
    EXPECT_TRUE(first->gameObject().activeSelf());
    ASSERT_TRUE(RunUntil([&] { return level->waitingCustomers.size() == 2; }, 16.0f));
    e.Step(1.0f / 60.0f);  // its first frame measures the hair
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(CountTraced("customer", {{"event", "sent away"}}), 1);
    Customer* third = level->waitingCustomers[1].get();
    EXPECT_EQ(third->sittingPositionInd, firstChair) << "the free chair that the second customer did not take";
    EXPECT_EQ(m->chiar->sprite, m->waiting);
    EXPECT_TRUE(m->clock->gameObject().activeSelf());
    EXPECT_TRUE(RunUntil([&] { return CountTraced("toast", {{"text", "Next Customer Is Waiting For You"}}) == 1; }, 4.0f));

    // Hand-ins judge the oldest: a cut on the third counts for nothing
    // while the second is first in line.
    Cut(*third, 1.0f);
    HandIn();
    EXPECT_TRUE(Has(TraceOf("customer").back(), {{"passed", false}}));
    EXPECT_EQ(First(), second);
    m->LEResumeToFail();

    Cut(*second, 0.9f);
    HandIn();
    EXPECT_TRUE(Has(TraceOf("results").back(), {{"variant", "done"}}));
    EXPECT_EQ(First(), third);
    m->LEResumeToComplete();
    HandIn();
    EXPECT_TRUE(Has(TraceOf("results").back(), {{"variant", "complete"}}))
        << "only the last customer's pass finishes the level";
    EXPECT_EQ(level->dealtNumCustomers, 3);
    EXPECT_EQ(m->chiar->sprite, m->vacant);
}

TEST_F(LevelFlow, LevelOneSeatsEveryCustomerInChairZero) {
    StartLevel({.levelNum = 1, .chairs = 2, .customers = 2, .minimumAccuracy = 10.0f});
    EXPECT_EQ(First()->sittingPositionInd, 0);
    Cut(*First(), 0.5f);
    HandIn();
    m->LEResumeToComplete();
    ASSERT_TRUE(RunUntil([&] { return level->waitingCustomers.size() == 1; }, 1.0f));
    EXPECT_EQ(First()->sittingPositionInd, 0);
}

TEST_F(LevelFlow, TheClockRunningOutHandsTheCustomerIn) {
    StartLevel({.levelNum = 1, .minimumAccuracy = 50.0f, .customerTime = 3.0f});
    Cut(*First(), 0.7f);
    ASSERT_TRUE(RunUntil([&] { return !TraceOf("results").empty(); }, 15.0f));
    EXPECT_TRUE(Has(TraceOf("results").back(), {{"variant", "complete"}}));
    EXPECT_FALSE(Global::timeUp) << "cleared after the hand-in so the clock can end again";
}

// A "Time Up" held back behind another message would come up after the
// hand-in, over the results: the hand-in drops it.
TEST_F(LevelFlow, ATimeUpHeldBackByAnotherMessageNeverShowsOverTheResults) {
    StartLevel({.levelNum = 1, .minimumAccuracy = 50.0f, .customerTime = 3.0f});
    Cut(*First(), 0.7f);
    Run(2.0f);
    toaster->ShowWarning("Held", 3.0f);
    bool overResults = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            overResults |= m->LevelEndPanel->activeSelf() && toaster->Toasted && toaster->text->text == "Time Up";
            return !TraceOf("results").empty();
        },
        15.0f));
    Run(3.0f);
    EXPECT_TRUE(Has(TraceOf("results").back(), {{"variant", "complete"}})) << "the clock still handed the customer in";
    EXPECT_FALSE(overResults);
    EXPECT_EQ(CountTraced("toast", {{"text", "Time Up"}}), 0);
}

TEST_F(LevelFlow, AHandInWithNobodyWaitingIsIgnored) {
    StartLevel({.levelNum = 1});
    Cut(*First(), 1.0f);
    HandIn();
    ASSERT_TRUE(level->waitingCustomers.empty());
    const size_t results = TraceOf("results").size();
    ASSERT_TRUE(services.ui->Click(*done));
    Run(5.0f);
    EXPECT_EQ(TraceOf("results").size(), results);
    EXPECT_FALSE(m->Submited);
    EXPECT_TRUE(Logged("a hand-in with no customer waiting is ignored"));
}

TEST_F(LevelFlow, ASingleChairAfterLevelOneStillSeatsEveryCustomerInTurn) {
    // The level data refuses this set-up; a scene built without it must not
    // hang drawing a chair that cannot be drawn.
    StartLevel({.levelNum = 4, .chairs = 1, .customers = 2, .minimumAccuracy = 10.0f});
    EXPECT_TRUE(Logged("level 4 brings 2 customers to a single chair"));
    Customer* first = First();
    Cut(*first, 0.5f);
    HandIn();
    m->LEResumeToComplete();
    ASSERT_TRUE(RunUntil([&] { return level->waitingCustomers.size() == 1; }, 16.0f));
    EXPECT_NE(First(), first);
    EXPECT_EQ(First()->sittingPositionInd, 0);
    EXPECT_FALSE(first->gameObject().activeSelf()) << "the chair is taken again only after it was freed";
}

TEST_F(LevelFlow, TheTapToStartOverlayOpensOnlyOnTheFirstLevelAfterInstalling) {
    Build({.levelNum = 1, .tutorialSeen = false});
    ASSERT_TRUE(RunUntil([&] { return m->Tutorial->activeSelf(); }, 2.0f));
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::Tutorial), "Shown");
    Run(1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "the overlay stops play";
    EXPECT_TRUE(level->waitingCustomers.empty()) << "nobody arrives before the tap";
    tutorial->Tap();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(RunUntil([&] { return !level->waitingCustomers.empty(); }, 2.0f));
}

TEST_F(LevelFlow, WithTheTutorialKeyStoredTheOverlayStaysClosed) {
    StartLevel({.levelNum = 2, .chairs = 2, .tutorialSeen = true});
    EXPECT_FALSE(m->Tutorial->activeSelf());
    EXPECT_EQ(CountTraced("panel", {{"name", "TutorialOverlay"}}), 0);
}

TEST_F(LevelFlow, SeatEventsAreRaisedOnEveryWriteEvenWithoutAChange) {
    Build({.levelNum = 2, .chairs = 2});
    ControllerConversionTrigger& chair = *chairs[0];
    chair.isSeatAvailable(false);
    chair.isSeatAvailable(false);
    chair.isSeatAvailable(true);
    EXPECT_EQ(seatEvents, (std::vector<std::string>{"taken 0", "taken 0", "vacant 0"}));
    EXPECT_TRUE(chair.isSeatAvailable());
}

}  // namespace
}  // namespace salon::test
