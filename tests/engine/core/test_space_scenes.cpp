// Transforms, math conventions, scenes, random and the trace.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Trace.h"

using namespace engine;

namespace {
// Each axis is checked on its own against an absolute tolerance, so a failure shows which one is
// off. The line it reports is in here, not in the calling test.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// GoogleTest builds a new fixture for each test, so every test starts with its own Engine. The log
// echo is a static switch shared by the whole process, so TearDown has to turn it back on.
class SpaceTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
    Engine e;
};
}  // namespace

TEST_F(SpaceTest, EulerConvention) {
    // Pitching down reads as a positive x angle; up reads near 360.
    struct Case {
        Vec3 forward;
        float x, y;
    } cases[] = {
        {{0, -std::sin(60 * kDeg2Rad), std::cos(60 * kDeg2Rad)}, 60, 0},
        {{0, std::sin(10 * kDeg2Rad), std::cos(10 * kDeg2Rad)}, 350, 0},
        {{1, 0, 0}, 0, 90},
        {{0, 0, -1}, 0, 180},
    };
    // Each row is checked both ways: from direction to angles, then from angles back to the
    // direction.
    for (const Case& c : cases) {
        Vec3 eul = Quat::LookRotation(c.forward).eulerAngles();
        EXPECT_NEAR(eul.x, c.x, 1e-2f);
        EXPECT_NEAR(eul.y, c.y, 1e-2f);
        ExpectNear(Quat::Euler(c.x, c.y, 0) * Vec3::forward(), c.forward.normalized());
    }
    // z first, then x, then y.
    Quat q = Quat::Euler(30, 40, 50);
    // A quaternion product applies its rightmost factor first, so the roll of 50 comes before the
    // pitch of 30 and the yaw of 40.
    Quat manual =
        Quat::AngleAxis(40, Vec3::up()) * Quat::AngleAxis(30, Vec3::right()) * Quat::AngleAxis(50, Vec3::forward());
    ExpectNear(q * Vec3{1, 2, 3}, manual * Vec3{1, 2, 3});
    // The round trip is compared through a rotated vector because q and -q are the same rotation,
    // and angles may rebuild either one.
    ExpectNear(Quat::Euler(q.eulerAngles()) * Vec3{1, 2, 3}, q * Vec3{1, 2, 3});
}

TEST_F(SpaceTest, ParentingKeepsOrMovesTheWorldPose) {
    GameObject* p = e.CreateObject("p");
    p->transform().SetPosition({1, 2, 3});
    p->transform().SetRotation(Quat::Euler(0, 90, 0));
    p->transform().SetLocalScale({2, 2, 2});
    GameObject* c = e.CreateObject("c");
    c->transform().SetPosition({5, 0, 0});
    // True keeps the world pose, so the local one is recomputed. The offset from p is (4, -2, -3);
    // undoing the yaw gives (3, -2, 4), and halving for the scale gives a local position of (1.5,
    // -1, 2).
    c->transform().SetParent(&p->transform(), true);
    ExpectNear(c->transform().position(), {5, 0, 0});
    ExpectNear(p->transform().TransformPoint(c->transform().localPosition()), {5, 0, 0});
    ExpectNear(p->transform().InverseTransformPoint({5, 0, 0}), c->transform().localPosition());

    GameObject* d = e.CreateObject("d");
    d->transform().SetLocalPosition({0, 0, 1});
    // False keeps the local pose, so d jumps in the world: its (0, 0, 1) is doubled by p's scale,
    // turned to (2, 0, 0) by the yaw and added to (1, 2, 3).
    d->transform().SetParent(&p->transform(), false);
    ExpectNear(d->transform().position(), {1 + 2, 2, 3});  // forward of a 90-degree yaw is +x
    ExpectNear(d->transform().forward(), {1, 0, 0});
    p->transform().SetPosition({0, 0, 0});
    ExpectNear(d->transform().position(), {2, 0, 0});

    // c was attached first and holds index 0.
    EXPECT_EQ(d->transform().GetSiblingIndex(), 1);
    d->transform().SetAsFirstSibling();
    EXPECT_EQ(p->transform().GetChild(0), &d->transform());
    p->transform().SetParent(&d->transform());  // a cycle is refused
    EXPECT_EQ(p->transform().parent(), nullptr);
}

TEST_F(SpaceTest, WorldPosesStayRightWhenMovesPileUpUnread) {
    // Marking stops at a transform that is already stale, so a chain moved
    // several times before anything below is read must still come out right.
    GameObject* a = e.CreateObject("a");
    GameObject* b = e.CreateObject("b", &a->transform());
    GameObject* c = e.CreateObject("c", &b->transform());
    c->transform().SetLocalPosition({0, 0, 1});
    const uint64_t v0 = c->transform().worldVersion();
    a->transform().SetPosition({1, 0, 0});
    b->transform().SetLocalRotation(Quat::Euler(0, 90, 0));
    // No pose is read in the test between the first move of a and this one, so b and c are still
    // stale here. The read below must pick up this position, not the earlier x of 1.
    a->transform().SetPosition({2, 0, 0});
    // The yaw on b turns c's offset from (0, 0, 1) to (1, 0, 0), which is added to a's x of 2.
    ExpectNear(c->transform().position(), {3, 0, 0});
    const uint64_t v1 = c->transform().worldVersion();
    // Only growth is checked: how far the version advances for a pile of moves is left open.
    EXPECT_GT(v1, v0);
    EXPECT_EQ(c->transform().worldVersion(), v1);  // nothing moved since
    ExpectNear(b->transform().position(), {2, 0, 0});
    a->transform().SetPosition({0, 5, 0});  // b and c were read: both go stale again
    ExpectNear(c->transform().position(), {1, 5, 0});
    EXPECT_GT(c->transform().worldVersion(), v1);
}

TEST_F(SpaceTest, MovedTransformsAreRecordedOnceWhereTheyWereSet) {
    // root > arm > hand (watched), root > side; other stands alone.
    GameObject* root = e.CreateObject("root");
    GameObject* arm = e.CreateObject("arm", &root->transform());
    GameObject* hand = e.CreateObject("hand", &arm->transform());
    GameObject* side = e.CreateObject("side", &root->transform());
    GameObject* other = e.CreateObject("other");
    hand->transform().Watch();
    std::vector<MovedTransform> moved;
    // Empties the list of whatever building the tree recorded, so the first case sees only its own
    // change.
    EngineInternal::TakeMovedTransforms(e, moved);
    // Drains the list and renders it as names in recorded order, with a star for a reparented
    // entry, such as "hand* ".
    auto take = [&] {
        EngineInternal::TakeMovedTransforms(e, moved);
        std::string out;
        for (const MovedTransform& m : moved) {
            // An entry without a transform is printed instead of skipped, so the case with the
            // destroyed object, which expects an empty text, would fail if one were left behind.
            if (!m.transform) {
                out += "(gone) ";
                continue;
            }
            out += m.transform->gameObject().name() + (m.reparented ? "* " : " ");
        }
        return out;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* recorded;
    };
    // The cases share one tree and depend on their order: hand moves under side, then side under
    // other, and later rows start from there.
    const Case cases[] = {
        {"the watched one posed",
         [&] {
             hand->transform().SetLocalPosition({1, 0, 0});
         },
         "hand "},
        {"an ancestor posed: it alone", [&] { arm->transform().SetLocalRotation(Quat::Euler(0, 30, 0)); }, "arm "},
        {"posed twice: once",
         [&] {
             arm->transform().SetPosition({0, 1, 0});
             arm->transform().Rotate({0, 10, 0});
         },
         "arm "},
        {"nothing watched below",
         [&] {
             side->transform().SetLocalPosition({0, 0, 1});
             other->transform().SetLocalScale({2, 2, 2});
         },
         ""},
        {"an ancestor and the watched one",
         [&] {
             // Both were set directly, so both are listed, although moving root alone would
             // already carry hand along.
             root->transform().SetLocalPosition({0, 0, 3});
             hand->transform().SetLocalScale({2, 1, 1});
         },
         "root hand "},
        {"set by the watcher itself",
         [&] {
             hand->transform().SetPositionAndRotationUnrecorded({4, 4, 4}, Quat::identity());
         },
         ""},
        {"reparented", [&] { hand->transform().SetParent(&side->transform()); }, "hand* "},
        {"the watch moved with it",
         [&] {
             // Only arm's move goes unrecorded, since hand now hangs below side.
             arm->transform().SetLocalPosition({0, 2, 0});
             side->transform().SetLocalPosition({0, 2, 0});
         },
         "side "},
        {"a watched tree moved under a new root", [&] { side->transform().SetParent(&other->transform()); }, "side* "},
        {"the old root no longer leads to it",
         [&] {
             root->transform().SetLocalPosition({9, 9, 9});
         },
         ""},
        {"unwatched",
         [&] {
             hand->transform().Unwatch();
             other->transform().SetLocalPosition({1, 1, 1});
             // Watching again restores the single plain watch that the counts after the loop rely
             // on.
             hand->transform().Watch();
         },
         ""},
        {"destroyed while on the list: dropped",
         [&] {
             GameObject* gone = e.CreateObject("gone", &hand->transform());
             gone->transform().Watch();
             gone->transform().SetLocalPosition({1, 0, 0});
             // The watch is dropped before the destroy, while the recorded move is still on the
             // list; the step then lets a whole frame pass before the list is taken.
             gone->transform().Unwatch();
             e.Destroy(gone);
             e.Step(0.02f);
         },
         ""},
    };
    for (const Case& c : cases) {
        c.change();
        // Taking the list also clears it for the next case.
        EXPECT_EQ(take(), c.recorded) << c.what;
    }
    // The chain is now other > side > hand, so the one watch counts towards other and no longer
    // towards root.
    EXPECT_EQ(other->transform().watchedBelow(), 1u);
    EXPECT_EQ(root->transform().watchedBelow(), 0u);
    // A carried watch is recorded like any other, and left out of the count
    // without carried watches.
    hand->transform().Watch(true);
    // hand now has a plain and a carried watch, yet one move still gives one entry.
    hand->transform().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(take(), "hand ");
    EXPECT_EQ(other->transform().watchedBelow(), 2u);
    EXPECT_EQ(other->transform().watchedBelow(false), 1u);
    EXPECT_EQ(hand->transform().watchCount(false), 1);
    // Removes the carried watch only; the plain count stays at 1.
    hand->transform().Unwatch(true);
    EXPECT_EQ(other->transform().watchedBelow(false), 1u);
    // The poses are the usual ones whatever was recorded.
    ExpectNear(hand->transform().position(), side->transform().TransformPoint(hand->transform().localPosition()));
}

TEST_F(SpaceTest, MovingTowardsAndLookingAt) {
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    // The target is nearer than the step of 3, so the move stops on it and does not overshoot.
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    Quat a = Quat::identity(), b = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(Quat::Angle(a, Quat::RotateTowards(a, b, 30)), 30, 1e-2f);
    // The limit of 300 exceeds the 90 degrees between the two, so the turn ends at b.
    EXPECT_NEAR(Quat::Angle(a, Quat::RotateTowards(a, b, 300)), 90, 1e-2f);
    GameObject* o = e.CreateObject("o");
    // The target lies one down and one ahead, which is a pitch of 45 degrees, positive because it
    // looks down.
    o->transform().LookAt(Vec3{0, -1, 1});
    EXPECT_NEAR(o->transform().eulerAngles().x, 45, 1e-2f);
}

TEST_F(SpaceTest, ScenesLoadAtTheEndOfTheFrame) {
    int built = 0;
    std::vector<std::string> prepared;
    // A's load makes three things first; the last is as much work as the
    // other two together.
    e.scenes().Register(
        "A",
        [&](Engine& en) {
            ++built;
            en.CreateObject("a-thing");
        },
        [&] {
            return std::vector<LoadStep>{{"one", 1, [&] { prepared.push_back("one"); }},
                                         {"two", 1, [&] { prepared.push_back("two"); }},
                                         {"three", 2, [&] { prepared.push_back("three"); }}};
        });
    e.scenes().Register("B", [&](Engine& en) { en.CreateObject("b-thing"); });
    // Loads without a step of the engine: the preparation and the build are both done when it
    // returns.
    ASSERT_TRUE(e.scenes().LoadNow("A"));
    GameObject* keeper = e.CreateObject("keeper");
    e.DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, which lets the test ask about the old
    // scene's object after the switch.
    Ref<GameObject> a(e.Find("a-thing"));
    EXPECT_EQ(e.scenes().activeName(), "A");
    EXPECT_EQ(e.scenes().activeIndex(), 0);

    EXPECT_FALSE(e.scenes().Load("Nowhere"));
    // Index 1 is B, the second scene registered.
    ASSERT_TRUE(e.scenes().Load(1));
    EXPECT_TRUE(a) << "not before the end of the frame";
    e.Step(0.01f);
    EXPECT_FALSE(a);
    EXPECT_NE(e.Find("b-thing"), nullptr);
    EXPECT_NE(e.Find("keeper"), nullptr);
    EXPECT_EQ(e.scenes().activeName(), "B");

    auto op = e.scenes().LoadAsync("A");
    ASSERT_TRUE(op);
    std::vector<float> progress;
    // The cap of ten frames keeps a load that never finishes from hanging the test.
    for (int i = 0; i < 10 && !op->isDone; ++i) {
        e.Step(0.01f);
        progress.push_back(op->progress);
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_GE(progress.size(), 3u) << "progress is seen over several frames";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
    // Once for the direct load and once for this one.
    EXPECT_EQ(built, 2);
    // One step a frame, each reported by its share of the work, the scene
    // built once the preparation is done; the direct load did it all at once.
    const std::vector<float> shares{0.225f, 0.45f, 0.9f, 1.0f};
    // The weights 1, 1 and 2 add up to 4 and preparation fills the first 0.9, so the first step
    // gives 0.9 x 1/4 = 0.225. The sizes must match first, because the loop indexes both lists.
    ASSERT_EQ(progress.size(), shares.size());
    for (size_t i = 0; i < shares.size(); ++i) EXPECT_NEAR(progress[i], shares[i], 1e-5f) << i;
    EXPECT_EQ(prepared, (std::vector<std::string>{"one", "two", "three", "one", "two", "three"}));

    // Held back: ready, but the switch waits for the game's word.
    auto held = e.scenes().LoadAsync("B");
    // Set before the next step, or the switch to B could go ahead in that frame.
    held->allowSceneActivation = false;
    e.Step(0.01f);
    EXPECT_FLOAT_EQ(held->progress, SceneLoader::kReadyProgress) << "B has nothing to prepare";
    // A further frame changes nothing while the flag is off.
    e.Step(0.01f);
    EXPECT_EQ(e.scenes().activeName(), "A");
    held->allowSceneActivation = true;
    e.Step(0.01f);
    EXPECT_TRUE(held->isDone);
    EXPECT_EQ(e.scenes().activeName(), "B");
    EXPECT_EQ(e.scenes().LoadAsync("Nowhere"), nullptr);
}

TEST_F(SpaceTest, RandomIsSeededAndInRange) {
    Random::Seed(42);
    std::vector<int> first;
    // The upper bound is excluded for integers, so this draws 0, 1 or 2.
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 3));
    Random::Seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 3), first[i]);
    bool sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(2, 5);
        EXPECT_TRUE(v >= 2 && v < 5);
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
        // Seeing 4 shows that the highest allowed value is really reached, which the range check
        // alone would not.
        sawTop |= v == 4;
    }
    EXPECT_TRUE(sawTop);
    // An empty range gives back its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    // Equal bounds pin each part: hue 0 at full saturation and value is pure red.
    Color c = Random::ColorHSV(0, 0, 1, 1, 1, 1);
    EXPECT_NEAR(c.r, 1, 1e-5f);
    EXPECT_NEAR(c.g, 0, 1e-5f);
}

TEST_F(SpaceTest, TraceStampsTimeAndFrame) {
    Trace::SetCapture(true);
    // Captured lines are static state, so they are cleared here and again at the end to keep tests
    // apart.
    Trace::ClearCaptured();
    e.scenes().Register("S", [](Engine&) {});
    e.Step(0.25f);
    // Asked for after frame 1, the load takes effect at the end of frame 2, hence the stamp of 0.5
    // s.
    e.scenes().Load("S");
    e.Step(0.25f);
    // Logged before another step, so it carries the same time and frame as the scene line.
    Log::Warning("a \"quoted\" line");
    Trace::SetCapture(false);
    const auto& lines = Trace::captured();
    // Guards the two indexed reads below.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"t":0.5,"frame":2,"kind":"scene","name":"S"})");
    EXPECT_EQ(lines[1], R"({"t":0.5,"frame":2,"kind":"log","level":"warning","text":"a \"quoted\" line"})");
    Trace::ClearCaptured();
}
