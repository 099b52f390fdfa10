/*
 * Drives a level through two cooperating coroutines. LevelProcessing covers the opening fade and
 * tutorial and then seats customers one by one, while CustomerCompleteChecking waits for a
 * hand-in, judges the customer at the front of `waitingCustomers` and starts itself again. They
 * meet in shared state: PlaceCustomer appends to the list and occupies a chair, a passed haircut
 * removes the customer from it, and WorkDoneWithCustomer later frees the chair and clears
 * `thisCustomerWaited`, which lets further arrivals go on. Nearly all of it goes through the
 * global Manager, so handles are checked again after waits during which objects may be destroyed.
 */
#include "src/gameplay/LevelManager.h"

#include <algorithm>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/TweenScale.h"
#include "src/common/Panels.h"
#include "src/frontend/Fade.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"
#include "src/frontend/WarningText.h"
#include "src/frontend/indicators/OffScreenIndicator.h"
#include "src/gameplay/ControllerConversionTrigger.h"
#include "src/gameplay/Customer.h"
#include "src/gameplay/FirstTimeUserExperience.h"
#include "src/gameplay/IndicatorControl.h"
#include "src/gameplay/Manager.h"
#include "src/gameplay/ResultScreenshot.h"
#include "src/gameplay/TimerClock.h"
#include "src/hair/HairStyle.h"
#include "src/interaction/AdjustingPoint.h"
#include "src/interaction/Pickable.h"

namespace salon {

namespace {

std::string LevelName(const Manager& m) { return "level " + std::to_string(m.LevelNum); }

}  // namespace

// Tells whether arrivals fit the chairs without queueing for a single one. Level 1 passes with one
// chair or more, since it uses chair 0 throughout; on level 2, three customers and one chair give
// false, and three customers and two chairs give true. Without chairs only a level without
// customers passes.
bool LevelManager::CanSeat(int levelNum, int customerCount, int chairCount) {
    if (chairCount < 1) return customerCount < 1;
    return levelNum == 1 || customerCount <= 1 || chairCount >= 2;
}

// ---------------------------------------------------------------- start

void LevelManager::OnEnable() {
    StartSequence(LevelProcessing());
    if (hairParticleMaterial) hairParticleMaterial->SetColor("_Color", hairParticleMatichingColor);
    if (finalHairStyle) finalHairStyle->SetActive(true);
    // The level's start time, subtracted from the current time at each hand-in to get the elapsed
    // time.
    TimeOfLevel = static_cast<float>(engine::Time::time());
    if (Manager* m = Manager::manager.get()) {
        if (m->GPTaskStyle) m->GPTaskStyle->sprite = TaskStyle;
        if (m->LETaskStyle) m->LETaskStyle->sprite = TaskStyle;
    }
}

void LevelManager::OnDisable() {
    // A level switched off before its fade ended must not be woken by it.
    Fade::OnFadedIn -= engine::bind(this, &LevelManager::CutSceneCompleted);
}

// Runs when the opening fade has covered the screen, or directly when there is no fader. Setting
// `Processing` is what releases LevelProcessing.
void LevelManager::CutSceneCompleted() {
    // Unsubscribes first, because the hand-in fades in as well and would otherwise run the level's
    // opening again.
    Fade::OnFadedIn -= engine::bind(this, &LevelManager::CutSceneCompleted);
    if (Manager* m = Manager::manager.get(); m && m->FPSPlayer) m->FPSPlayer->SetActive(true);
    if (Fade::Do) Fade::Do->FadeOut(5);
    Processing = true;
}

// Takes the level from its covered start to the last arrival. It only brings customers in; judging
// them is left to the sequence it starts along the way.
engine::Sequence LevelManager::LevelProcessing() {
    const engine::Ref<Manager> m = Manager::manager;
    if (!m) {
        engine::Log::Error("LevelManager '" + gameObject().name() +
                           "': there is no game manager; the level cannot run");
        co_return;
    }
    // Cleared before the fade is requested, so that a value left from an earlier activation cannot
    // let the wait below through.
    Processing = false;
    // The fader may wake after the level while the scene is still being
    // built; by the next frame it is there.
    if (!Fade::Do) co_await engine::NextFrame();
    if (Fade::Do) {
        // Subscribed before the fade starts, so its end cannot be missed.
        Fade::OnFadedIn += engine::bind(this, &LevelManager::CutSceneCompleted);
        Fade::Do->FadeIn(10);
    } else {
        engine::Log::Warning("LevelManager: the scene has no fader; the level starts uncovered");
        // Called by hand because no event will come; without this `Processing` would stay false
        // and the level would never begin.
        CutSceneCompleted();
    }
    co_await engine::Until([this] { return Processing; });

    if (!engine::Prefs::HasKey(PrefKeys::Tutorial)) {
        if (m->Tutorial) {
            SetPanel(m->Tutorial, true, "Manager", "Tutorial");
            // Stored as soon as the overlay opens, not when it closes, so a player who quits while
            // reading it does not see it again.
            engine::Prefs::SetString(PrefKeys::Tutorial, "Shown");
            co_await engine::Seconds(0.1f);
            engine::Ref<engine::GameObject> overlay = m->Tutorial;
            // Conditions capture frame locals by reference: GCC 12 destroys a
            // capturing lambda temporary of a co_await expression twice, which would
            // release a captured handle one time too many.
            co_await engine::Until([&overlay] { return !overlay || !overlay->activeSelf(); });
        } else {
            engine::Log::WarningOnce("LevelManager: the manager has no tutorial overlay to show");
        }
    }

    if (IndicatorControl* guide = indicatorControl.get()) {
        guide->gameObject().SetActive(true);
        if (guide->indicatorMgr) guide->indicatorMgr->gameObject().SetActive(true);
    }
    if (FirstTimeUserExperience* walk = firstTimeGuide.get()) {
        if (walk->indicatorMgr) walk->indicatorMgr->gameObject().SetActive(true);
        walk->gameObject().SetActive(true);
    }

    // Started before the first customer is placed, so a hand-in is already being listened for when
    // play begins.
    StartSequence(CustomerCompleteChecking());

    if (TimerClock::Instance) TimerClock::Instance->SetQuizTimer(customerTime);
    else engine::Log::Warning("LevelManager: there is no level clock; customers are served without one");

    if (customers.empty() || sittingPositions.empty()) {
        engine::Log::Error("LevelManager: " + LevelName(*m) + " has " + std::to_string(customers.size()) +
                           " customer templates and " + std::to_string(sittingPositions.size()) +
                           " chairs; nobody can be seated");
        co_return;
    }
    // Only a report: the loop below still runs, and its waits for a free chair make the customers
    // take turns.
    if (!CanSeat(m->LevelNum, totalCustomers, static_cast<int>(sittingPositions.size())))
        engine::Log::Error("LevelManager: " + LevelName(*m) + " brings " + std::to_string(totalCustomers) +
                           " customers to a single chair; each one waits for the chair to be free");

    // Each pass seats one customer, then holds the next back until it is due and a chair is free.
    for (int i = 0; i < totalCustomers; ++i) {
        // The chair: a wait for a free one ends every arrival, so there is
        // one here except for the very first customer of a busy scene.
        const int chair = m->LevelNum == 1 ? 0 : getUniqueSittingIndex();
        if (chair < 0) {
            co_await engine::Until([this] { return AnyChairFree(); });
            // Undoes the loop's increment so that waiting for a chair does not use up one of the
            // `totalCustomers` arrivals.
            --i;
            continue;
        }
        curSittingIndex = chair;
        PlaceCustomer();

        // Drawn anew for each arrival, so the gap between customers varies. With a draw of 0.6 the
        // next one is due once the clock reads above 0.6, or sooner if nobody is waiting.
        const float r = engine::Random::Range(0.5f, 0.75f);
        co_await engine::Until([this, r] {
            const float passed = TimerClock::Instance ? TimerClock::Instance->timePassedPercentage() : 0.0f;
            // Both parts must hold: the next customer is due, and `thisCustomerWaited` has been
            // cleared by a served customer leaving. Without a clock `passed` stays 0, so only an
            // empty waiting list makes the next one due.
            return (passed > r || waitingCustomers.empty()) && !thisCustomerWaited;
        });
        // Set after an arrival's wait, so from the second pass on PlaceCustomer finds it true and
        // brings out a new apron. It also blocks the pass after that until WorkDoneWithCustomer
        // clears it.
        thisCustomerWaited = true;
        co_await engine::Until([this] { return AnyChairFree(); });
    }
}

// Seats a random customer in chair `curSittingIndex`. The caller must have checked that the
// manager exists, that `customers` is not empty and that the index lies within `sittingPositions`,
// since none of this is tested here.
void LevelManager::PlaceCustomer() {
    Manager& m = *Manager::manager;
    ControllerConversionTrigger* chair = sittingPositions[static_cast<size_t>(curSittingIndex)].get();
    if (!chair) {
        engine::Log::Error("LevelManager: chair " + std::to_string(curSittingIndex) + " of " + LevelName(m) +
                           " is not set; the customer is not seated");
        return;
    }
    const engine::Template& tmpl =
        customers[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(customers.size())))];
    engine::Vec3 position;
    engine::Quat rotation;
    if (chair->customerSittingPosition) {
        position = chair->customerSittingPosition->position();
        rotation = chair->customerSittingPosition->rotation();
    }
    engine::GameObject* copy = gameObject().engine().Instantiate(tmpl, position, rotation);
    Customer* customer = copy ? copy->GetComponent<Customer>() : nullptr;
    if (!customer) {
        engine::Log::Error("LevelManager: customer template '" + tmpl.name + "' makes no Customer");
        if (copy) gameObject().engine().Destroy(copy);
        return;
    }
    // Appended at the end, so the list stays in order of arrival and the front is the customer who
    // has waited longest, which is the one a hand-in judges.
    waitingCustomers.emplace_back(customer);
    // The chair stays taken from here until WorkDoneWithCustomer gives it back under the index
    // stored in the customer.
    chair->isSeatAvailable(false);
    customer->sittingPositionInd = curSittingIndex;
    chair->curCustomer = customer;
    StartSequence(ReportArrival(customer, curSittingIndex));

    // The new customer is already in the list, so a size above one means somebody else is still
    // unserved.
    if (waitingCustomers.size() > 1) {
        if (WarningText::warning) WarningText::warning->ShowWarningWithBell("Next Customer Is Waiting For You");
        if (m.chiar) m.chiar->sprite = m.waiting;
        if (m.waitingIconTween) {
            m.waitingIconTween->SetEnabled(true);
            m.waitingIconTween->PlayForward();
        }
        if (m.clock) m.clock->gameObject().SetActive(true);
    }
    if (thisCustomerWaited) {
        if (engine::Transform* apron = m.GenerateApron()) {
            apron->gameObject().SetName("Apron");
            StartSequence(WatchApron(apron->gameObject().GetComponent<Pickable>()));
        }
    }
}

// Takes the indicators down once this apron is picked up. If it is destroyed first the wait ends
// too, but the indicators are left alone.
engine::Sequence LevelManager::WatchApron(engine::Ref<Pickable> apron) {
    if (!apron) {
        engine::Log::Warning("LevelManager: the new apron cannot be picked up; its indicator stays");
        co_return;
    }
    co_await engine::Until([&apron] { return !apron || apron->Picked; });
    if (apron && Manager::manager) Manager::manager->RemoveAllIndicators();
}

// Traces the arrival with the chosen style. It runs as its own sequence so that PlaceCustomer need
// not wait for the customer's Start.
engine::Sequence LevelManager::ReportArrival(engine::Ref<Customer> customer, int chair) {
    // The style is chosen on the customer's first frame.
    co_await engine::Until([&customer] { return !customer || customer->curHairStyle || customer->hairStyles.empty(); });
    if (!customer) co_return;
    const HairStyle* style = customer->curHairStyle.get();
    // Stays -1 when no list entry matches, as with a customer that has no hairstyles.
    int index = -1;
    for (size_t s = 0; s < customer->hairStyles.size(); ++s)
        if (customer->hairStyles[s].get() == style) index = static_cast<int>(s);
    engine::Trace::Emit("customer", engine::JsonObject()
                                        .Str("event", "arrived")
                                        .Str("name", customer->gameObject().name())
                                        .Int("chair", chair)
                                        .Int("style", index)
                                        .Str("styleName", style ? style->gameObject().name() : ""));
}

// Counts the latest arrival's chair as well, unlike the first choice in getUniqueSittingIndex, and
// treats an unset chair as not free.
bool LevelManager::AnyChairFree() const {
    return std::any_of(sittingPositions.begin(), sittingPositions.end(),
                       [](const auto& c) { return c && c->isSeatAvailable(); });
}

// Picks a free chair other than the latest arrival's if possible, or -1 when none is free. With
// chairs 1 and 2 free and `curSittingIndex` 2, only chair 1 qualifies; with chair 2 alone free,
// the fallback returns 2.
int LevelManager::getUniqueSittingIndex() {
    // A uniform draw among the chairs that qualify, which is what drawing
    // again until one does would give, without the chance of drawing for
    // ever when none does.
    std::vector<int> candidates;
    for (size_t i = 0; i < sittingPositions.size(); ++i)
        if (sittingPositions[i] && sittingPositions[i]->isSeatAvailable() && static_cast<int>(i) != curSittingIndex)
            candidates.push_back(static_cast<int>(i));
    if (candidates.empty()) {
        // Only the latest arrival's chair is free (a one-chair salon): it is
        // the one chair there is, so it is used again.
        for (size_t i = 0; i < sittingPositions.size(); ++i)
            if (sittingPositions[i] && sittingPositions[i]->isSeatAvailable()) {
                engine::Log::Warning("LevelManager: no other chair is free; chair " + std::to_string(i) +
                                     " takes the next customer again");
                return static_cast<int>(i);
            }
        return -1;
    }
    return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

// ---------------------------------------------------------------- hand-in

engine::Sequence LevelManager::CustomerCompleteChecking() {
    // Handles one judged hand-in from the button press to the results, then starts a fresh copy of
    // itself. Leaving early because the manager is gone starts no successor, which ends hand-ins
    // for the level.
    Manager* m = Manager::manager.get();
    if (!m) co_return;
    engine::Ref<Manager> mgr = m;
    for (;;) {
        co_await engine::Until([&mgr] { return !mgr || mgr->Submited; });
        if (!mgr) co_return;
        if (!waitingCustomers.empty() && waitingCustomers.front()) break;
        // The Done button stays up after a customer is served: a press while
        // nobody waits has nothing to judge.
        mgr->Submited = false;
        // Drops customers that no longer exist, so that a dead entry at the front does not make
        // the next press be ignored as well.
        std::erase_if(waitingCustomers, [](const engine::Ref<Customer>& c) { return !c; });
        engine::Log::Warning("LevelManager: a hand-in with no customer waiting is ignored");
    }
    mgr->Submited = false;
    // One hand-in at a time: the clock raises no time-up while this one is
    // judged and shown (a ring that fills meanwhile would hand in whoever
    // waits next, behind a darkened screen that waits on a stopped game).
    Global::timeUp = true;
    // A "Time Up" still waiting behind another message would come up over
    // the results; the clock it spoke of has been handed in.
    if (WarningText* toaster = WarningText::warning.get()) toaster->Withdraw(TimerClock::kTimeUpMessage);
    mgr->WithdrawGetMoreTimeOffer();
    // Play may have been stopped when the hand-in came, and the waits below need game time to run.
    engine::Time::SetTimeScale(1.0f);
    if (Fade::Do) Fade::Do->FadeIn(3.5f);
    co_await TakeScreenshot();

    co_await engine::Seconds(0.5f);
    mgr->ResetLevelEndParameters();
    co_await engine::Seconds(0.5f);

    SetPanel(mgr->LevelEndPanel, true, "Manager", "LevelEndPanel");
    // Held by its own handles, because a pass erases the list entry while the customer is still
    // needed for the trace and the send-off.
    engine::Ref<Customer> customer = waitingCustomers.front();
    engine::Ref<HairStyle> style = customer->curHairStyle;
    if (style) {
        // `Accuracy` is read only after this count has finished.
        co_await style->accuracyCalculator.CountAccuracyTriangles();
    } else {
        engine::Log::Warning("LevelManager: customer '" + customer->gameObject().name() +
                             "' has no hairstyle; the haircut counts as 0 %");
    }
    co_await LoadScreenShot();

    if (Fade::Do) Fade::Do->FadeOut(10);
    const float accuracy = style ? style->accuracyCalculator.Accuracy : 0.0f;
    // Both values are percentages and meeting the minimum exactly is enough: 80 against a minimum
    // of 80 passes.
    const bool passed = accuracy >= MinimumAccuracy;
    engine::Trace::Emit("customer", engine::JsonObject()
                                        .Str("event", "judged")
                                        .Str("name", customer ? customer->gameObject().name() : "")
                                        .Num("accuracy", accuracy)
                                        .Num("minimum", MinimumAccuracy)
                                        .Bool("passed", passed));
    // A failed customer stays at the front of the list and keeps the chair, so the next hand-in
    // judges the same one again.
    if (passed) {
        std::erase_if(waitingCustomers, [&](const engine::Ref<Customer>& c) { return c == customer || !c; });
        // Raised before the results are shown, because the call below compares it with
        // `totalCustomers`: with three customers, the third pass makes it 3 and marks the level as
        // complete.
        ++dealtNumCustomers;
        StartSequence(WorkDoneWithCustomer(customer, 15.0f));
    }

    co_await engine::Seconds(1.0f);
    if (!mgr) co_return;
    // The manager receives accuracy as a fraction, so 85 % goes in as 0.85. The sequence resumes
    // only when the results sequence has ended.
    co_await mgr->SetLevelEndParameters(accuracy / 100.0f, static_cast<float>(engine::Time::time()) - TimeOfLevel,
                                        OptimalTime, TimeOfLevel, passed, dealtNumCustomers == totalCustomers);
    if (!mgr) co_return;
    if (mgr->chiar) mgr->chiar->sprite = mgr->vacant;
    if (mgr->waitingIconTween) mgr->waitingIconTween->SetEnabled(false);
    if (mgr->clock) mgr->clock->gameObject().SetActive(false);
    // Undoes the block set at the start of the hand-in, so the clock can raise a time-up again.
    Global::timeUp = false;
    // The next hand-in waits from here. A hand-in asked for while this one
    // ran was about the customer just judged.
    mgr->Submited = false;
    StartSequence(CustomerCompleteChecking());
}

// Sends a served customer off after the delay and reopens the chair. This is what lets
// LevelProcessing continue when it waits on `thisCustomerWaited` or on a free chair.
engine::Sequence LevelManager::WorkDoneWithCustomer(engine::Ref<Customer> doneCustomer, float invokeDelay) {
    // Real time: the customer leaves on schedule while a panel stops play.
    const int chair = doneCustomer ? doneCustomer->sittingPositionInd : -1;
    co_await engine::RealSeconds(invokeDelay);
    thisCustomerWaited = false;
    if (doneCustomer) doneCustomer->gameObject().SetActive(false);
    // The index is -1 if the customer was already gone when this began, hence the range check
    // before the chair is used.
    if (chair >= 0 && chair < static_cast<int>(sittingPositions.size()) && sittingPositions[static_cast<size_t>(chair)])
        sittingPositions[static_cast<size_t>(chair)]->isSeatAvailable(true);
    engine::Trace::Emit("customer", engine::JsonObject().Str("event", "sent away").Int("chair", chair));
}

// ---------------------------------------------------------------- screenshot

// The handles are named before the co_await: a temporary handle inside a
// co_await expression is destroyed twice by GCC 12.
engine::Sequence LevelManager::TakeScreenshot() {
    // LoadScreenShot reads the same name, so this has to run first.
    imageName = ResultScreenshot::kFileName;
    engine::Ref<engine::GameObject> canvas;
    if (Manager::manager) canvas = Manager::manager->canvas;
    co_await ResultScreenshot::Take(canvas, imageName);
}

engine::Sequence LevelManager::LoadScreenShot() {
    engine::Ref<engine::Image> target;
    if (Manager::manager) target = Manager::manager->LEScreenShot;
    co_await ResultScreenshot::Load(target, imageName);
}

// ---------------------------------------------------------------- hints

void LevelManager::PlayRandomCutScene() {
    if (CutScenes.empty()) return;
    CutSceneInd = engine::Random::Range(0, static_cast<int>(CutScenes.size()));
    engine::PlayableDirector* scene = CutScenes[static_cast<size_t>(CutSceneInd)].get();
    if (!scene) return;
    scene->gameObject().SetActive(true);
    // Rewound before playing, so a scene drawn a second time starts from its beginning.
    scene->SetTime(0.0);
    scene->Play();
}

// Shows a hint, then waits for something to be placed on the apron's point. On level 1 it goes on
// to wait for the scissors to be picked up and then turns the particles on; on other levels it
// ends after the apron.
engine::Sequence LevelManager::PartiallyGuid() {
    AdjustingPoint* point = ApronAdjustingPoint ? ApronAdjustingPoint->GetComponent<AdjustingPoint>() : nullptr;
    if (!point) co_return;
    engine::Ref<AdjustingPoint> spot = point;
    co_await engine::Seconds(1.0f);
    if (WarningText::warning)
        WarningText::warning->ShowWarning("Hint: Use Scissor To Remove Rough Hairs and Style Hairs.", 6.0f);
    co_await engine::Until([&spot] { return !spot || spot->curObj; });
    if (!Manager::manager || Manager::manager->LevelNum != 1 || !scissor) co_return;
    engine::Ref<Pickable> tool = scissor;
    // A destroyed tool also ends this wait, and the particles come on in that case too.
    co_await engine::Until([&tool] { return !tool || tool->Picked; });
    if (particles) particles->SetActive(true);
}

}  // namespace salon
