// Time, fixed steps, timed sequences, scheduled calls and event lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Counts fixed steps; the tests reset the counter between runs.
struct Fixed : Component {
    int steps = 0;
    void Start() override {}
    void FixedUpdate() override { ++steps; }
};

// Records what ran and in which order, so the tests can compare the log with the expected
// sequence. The flag is what the Until wait looks at.
struct Host : Component {
    std::vector<std::string> log;
    bool flag = false;
    int ticks = 0;
    void Tick() { ++ticks; }
    void Other() { log.push_back("other"); }
};

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
    Engine e;
    // Creates the host on first use and returns the same one afterwards. The pointer is not reset
    // when the object is destroyed, so fetch it before that.
    Host* host() {
        if (!host_) host_ = e.CreateObject("host")->AddComponent<Host>();
        return host_;
    }
    Host* host_ = nullptr;
};

// Goes through each kind of wait once and logs after each, so the last entry tells which wait it
// has reached.
Sequence Waits(Host* h) {
    h->log.push_back("begin");
    co_await NextFrame();
    h->log.push_back("frame");
    co_await Seconds(0.5f);
    h->log.push_back("scaled");
    co_await RealSeconds(0.5f);
    h->log.push_back("real");
    co_await Until([h] { return h->flag; });
    h->log.push_back("until");
    co_await EndOfFrame();
    h->log.push_back("eof");
}

// Logs once a frame and also waits after the last entry, so it ends one frame after that entry.
Sequence Child(Host* h, int n) {
    for (int i = 0; i < n; ++i) {
        h->log.push_back("child" + std::to_string(i));
        co_await NextFrame();
    }
}

Sequence Parent(Host* h) {
    h->log.push_back("parent-start");
    // Parent goes on in the same frame in which the child ends.
    co_await Child(h, 2);
    h->log.push_back("parent-end");
}

}  // namespace

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
    auto* f = e.CreateObject("f")->AddComponent<Fixed>();
    // A step of zero length lets the component start without adding any time to the fixed-step
    // count.
    e.Step(0.0f);  // start
    struct Case {
        float scale, dt;
        int frames, expected;
    } cases[] = {{1, 0.02f, 10, 10}, {1, 0.01f, 10, 5}, {1, 0.05f, 4, 10}, {0, 0.02f, 10, 0}, {0.5f, 0.02f, 10, 5}};
    // The expected count is scale x dt x frames / 0.02. At dt 0.05 a frame is worth 2.5 steps, so
    // the rest must carry over for four frames to give 10.
    for (const Case& c : cases) {
        f->steps = 0;
        e.SetTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i) e.Step(c.dt);
        EXPECT_EQ(f->steps, c.expected) << "scale " << c.scale << " dt " << c.dt;
    }
    e.SetTimeScale(1);
    e.SetFixedDeltaTime(0.04f);
    f->steps = 0;
    // 0.08 s in all, at 0.04 s a step.
    for (int i = 0; i < 4; ++i) e.Step(0.02f);
    EXPECT_EQ(f->steps, 2);
}

TEST_F(TimeTest, TimeScaleZeroFreezesScaledTimeOnly) {
    e.Step(0.1f);
    e.SetTimeScale(0);
    // The frozen frame still counts as a frame and still adds to unscaled time.
    e.Step(0.1f);
    EXPECT_EQ(e.deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(e.unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(e.time(), 0.1, 1e-6);
    EXPECT_NEAR(e.unscaledTime(), 0.2, 1e-6);
    EXPECT_EQ(e.frameCount(), 2);
}

TEST_F(TimeTest, SequenceWaitsInOrder) {
    Host* h = host();
    h->StartSequence(Waits(h));
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"})) << "runs up to its first wait at once";
    // Ends the NextFrame wait. The half second starts only now, so this step's 0.1 s does not
    // count towards it.
    e.Step(0.1f);
    EXPECT_EQ(h->log.back(), "frame");
    for (int i = 0; i < 4; ++i) e.Step(0.1f);
    EXPECT_EQ(h->log.back(), "frame") << "0.4 s of 0.5";
    e.Step(0.1f);
    EXPECT_EQ(h->log.back(), "scaled");
    // From here scaled time stands still, so only the real-time wait can pass.
    e.SetTimeScale(0);
    for (int i = 0; i < 5; ++i) e.Step(0.1f);
    EXPECT_EQ(h->log.back(), "real") << "real-time waits pass while paused";
    // The flag is still off, so the Until wait holds for this frame.
    e.Step(0.1f);
    EXPECT_EQ(h->log.back(), "real");
    h->flag = true;
    e.Step(0.1f);
    EXPECT_EQ(h->log.back(), "eof") << "until, then the end of that same frame";
    EXPECT_EQ(e.liveSequenceCount(), 0u);
}

TEST_F(TimeTest, ScaledWaitsStopWhilePaused) {
    Host* h = host();
    h->StartSequence(Waits(h));
    e.Step(0.1f);
    e.SetTimeScale(0);
    // Five seconds of real time go by, ten times the wait, and none of it counts.
    for (int i = 0; i < 50; ++i) e.Step(0.1f);
    EXPECT_EQ(h->log.back(), "frame");
}

TEST_F(TimeTest, NestedSequenceRunsToItsEndFirst) {
    Host* h = host();
    h->StartSequence(Parent(h));
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent-start", "child0"}));
    e.Step(0.1f);
    // The first step logs child1. The second ends the child's loop and lets the parent finish.
    e.Step(0.1f);
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent-start", "child0", "child1", "parent-end"}));
}

TEST_F(TimeTest, StoppingSequences) {
    Host* h = host();
    SequenceHandle a = h->StartSequence(Parent(h));
    // Stopping the parent stops the nested child too, and the handle turns false at once.
    h->StopSequence(a);
    EXPECT_FALSE(a);
    e.Step(0.1f);
    EXPECT_EQ(h->log.back(), "child0");

    h->log.clear();
    h->StartSequence(Parent(h));
    // Off and on again with no frame between: the sequence is already gone and does not resume.
    h->gameObject().SetActive(false);
    h->gameObject().SetActive(true);
    e.Step(0.1f);
    EXPECT_EQ(h->log.back(), "child0") << "deactivating stops the object's sequences";

    h->log.clear();
    h->StartSequence(Parent(h));
    h->SetEnabled(false);
    e.Step(0.1f);
    EXPECT_EQ(h->log.back(), "child1") << "disabling only the component does not";

    h->log.clear();
    h->StartSequence(Parent(h));
    // The sequence started before SetEnabled(false) is still live at this point, so the count of
    // zero below covers it as well as the new one.
    e.Destroy(&h->gameObject());
    e.Step(0.1f);
    e.Step(0.1f);
    EXPECT_EQ(e.liveSequenceCount(), 0u);
}

namespace {
// The handle is passed by pointer because it is assigned only after StartSequence returns. The
// first wait must therefore come before the handle is read.
Sequence StopsItself(Host* h, SequenceHandle* self) {
    co_await NextFrame();
    h->log.push_back("before");
    // A coroutine cannot be destroyed while it is running, so the stop has to take hold once it is
    // suspended. The last entry must never appear.
    h->StopSequence(*self);
    co_await NextFrame();
    h->log.push_back("after");
}
Sequence DeactivatesItsObject(Host* h) {
    co_await NextFrame();
    h->gameObject().SetActive(false);
    co_await NextFrame();
    h->log.push_back("after");
}
struct Missing : Component {
    Ref<Host> nobody;
};
Sequence UsesAMissingReference(Missing* m, Host* h) {
    h->log.push_back("start");
    co_await NextFrame();
    // Following the empty Ref ends the sequence here, so neither this entry nor the next is
    // logged.
    m->nobody->log.push_back("never");
    h->log.push_back("never");
}
}  // namespace

TEST_F(TimeTest, ASequenceMayEndItselfSafely) {
    Host* h = host();
    SequenceHandle self;
    self = h->StartSequence(StopsItself(h, &self));
    e.Step(0.1f);
    e.Step(0.1f);
    EXPECT_EQ(h->log, (std::vector<std::string>{"before"}));
    h->log.clear();
    h->StartSequence(DeactivatesItsObject(h));
    e.Step(0.1f);
    e.Step(0.1f);
    EXPECT_TRUE(h->log.empty());
    EXPECT_EQ(e.liveSequenceCount(), 0u);
}

TEST_F(TimeTest, AMissingReferenceEndsOnlyThatSequence) {
    Host* h = host();
    auto* m = h->gameObject().AddComponent<Missing>();
    m->StartSequence(UsesAMissingReference(m, h));
    // A second sequence on the same object shows that the failure stays with the first: it logs
    // child0 at once and child2 after two steps.
    h->StartSequence(Child(h, 3));
    e.Step(0.1f);
    e.Step(0.1f);
    EXPECT_EQ(std::count(h->log.begin(), h->log.end(), "never"), 0);
    EXPECT_EQ(h->log.back(), "child2");
}

TEST_F(TimeTest, ScheduledCalls) {
    Host* h = host();
    // 0.25 s falls between two steps, so the call comes on the third one, at 0.3 s.
    h->Invoke(&Host::Other, 0.25f, "Other");
    h->InvokeRepeating(&Host::Tick, 0.1f, 0.2f, "Tick");
    EXPECT_TRUE(h->IsInvoking(&Host::Tick));
    EXPECT_TRUE(h->IsInvoking(&Host::Other));
    for (int i = 0; i < 3; ++i) e.Step(0.1f);  // t = 0.3
    EXPECT_EQ(h->log, (std::vector<std::string>{"other"}));
    // A single call is no longer pending once it has run.
    EXPECT_FALSE(h->IsInvoking(&Host::Other));
    EXPECT_EQ(h->ticks, 2);  // 0.1, 0.3
    e.SetTimeScale(0);
    for (int i = 0; i < 10; ++i) e.Step(0.1f);
    EXPECT_EQ(h->ticks, 2) << "scheduled calls use scaled time";
    e.SetTimeScale(1);
    h->CancelInvoke(&Host::Tick);
    for (int i = 0; i < 5; ++i) e.Step(0.1f);
    EXPECT_EQ(h->ticks, 2);
    h->InvokeRepeating(&Host::Tick, 0.0f, 0.1f);
    h->gameObject().SetActive(false);
    // Without an argument this asks about any pending call. Deactivating the object has dropped
    // the one just scheduled.
    EXPECT_FALSE(h->IsInvoking());
}

TEST_F(TimeTest, EventListsTolerateChangesWhileRaising) {
    EventList<int> ev;
    std::vector<int> got;
    // Declared before the listener, which captures it by reference and reads it only when raised,
    // after the id has been assigned.
    uint64_t selfId = 0;
    selfId = ev.AddListener([&](int v) {
        got.push_back(v);
        ev.RemoveListener(selfId);
    });
    ev.AddListener([&](int v) {
        got.push_back(v * 10);
        ev.AddListener([&](int w) { got.push_back(w * 100); });
    });
    ev.Invoke(1);
    EXPECT_EQ(got, (std::vector<int>{1, 10})) << "added while raising: next time";
    got.clear();
    // The first listener is gone. The second gives 20, the one it added last time gives 200, and
    // the one it adds now waits for the next raise.
    ev.Invoke(2);
    EXPECT_EQ(got, (std::vector<int>{20, 200}));

    // Members bound to a component are removed by identity and dropped when it dies.
    EventList<> simple;
    Host* h = host();
    simple += bind(h, &Host::Tick);
    simple += bind(h, &Host::Other);
    // This is a newly made binding, so it can match the earlier one only by component and method.
    simple -= bind(h, &Host::Tick);
    simple.Invoke();
    EXPECT_EQ(h->ticks, 0);
    EXPECT_EQ(h->log, (std::vector<std::string>{"other"}));
    e.Destroy(&h->gameObject());
    e.Step(0.0f);
    // The raise skips the destroyed component and clears its listener from the list, leaving none.
    simple.Invoke();
    EXPECT_EQ(simple.count(), 0u);
}

namespace {
// Taken by value, so the coroutine keeps its own Ref for as long as it lives, and the lambda's
// reference to it stays valid during the wait. The wait also ends if the object disappears.
Sequence WaitsOnAHandle(Ref<Host> other) {
    co_await Until([&other] { return !other || other->flag; });
    co_await NextFrame();
}
}  // namespace

TEST_F(TimeTest, HandlesHeldByAWaitingSequenceAreReleasedOnce) {
    Host* h = host();
    Host* other = e.CreateObject("other")->AddComponent<Host>();
    h->StartSequence(WaitsOnAHandle(other));
    // The Ref held by the waiting sequence brings the count to 2. It must fall back to exactly 1
    // afterwards: a missed release would leave 2, a double one 0.
    EXPECT_EQ(other->life()->refs, 2u);
    other->flag = true;
    for (int i = 0; i < 4; ++i) e.Step(0.1f);
    EXPECT_EQ(e.liveSequenceCount(), 0u);
    EXPECT_EQ(other->life()->refs, 1u);
}
