// Objects, components, lifecycle, destroy and handles.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

std::vector<std::string>* g_calls = nullptr;

struct Recorder : Component {
    std::string id = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) {
        if (g_calls) g_calls->push_back(id + "." + what);
    }
};

struct UpdateCounter : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        g_calls = &calls;
    }
    void TearDown() override {
        g_calls = nullptr;
        Log::SetEcho(true);
    }
    std::vector<std::string> calls;
    Engine e;
};

}  // namespace

TEST_F(CoreTest, LifecycleOrderAcrossFrames) {
    GameObject* o = e.CreateObject("o");
    o->AddComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    calls.clear();
    e.Step(0.02f);  // one fixed step fits, but FixedUpdate waits for Start
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    calls.clear();
    e.Step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    calls.clear();
    e.Destroy(o);
    EXPECT_TRUE(calls.empty()) << "destroy waits for the end of the frame";
    e.Step(0.0f);
    EXPECT_EQ(calls.back(), "r.OnDestroy");
    EXPECT_EQ(calls[calls.size() - 2], "r.OnDisable");
}

TEST_F(CoreTest, InactiveObjectWakesOnFirstActivationAndChildrenFollowParent) {
    GameObject* parent = e.CreateObject("p");
    GameObject* child = e.CreateObject("c", &parent->transform());
    parent->SetActive(false);
    auto* r = child->AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    calls.clear();
    r->SetEnabled(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable"}));
    calls.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_TRUE(calls.empty()) << "a disabled component stays quiet through activation";
}

TEST_F(CoreTest, BuildHoldsAwakeUntilFieldsAreSet) {
    Recorder* seen = nullptr;
    e.Build([&] {
        GameObject* o = e.CreateObject("built");
        seen = o->AddComponent<Recorder>();
        seen->id = "filled";
        EXPECT_TRUE(calls.empty());
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"filled.Awake", "filled.OnEnable"}));
}

TEST_F(CoreTest, EverythingABuildMadeIsActiveBeforeAnyAwake) {
    struct Looker : Component {
        int found = -1;
        bool laterActive = false;
        void Awake() override {
            found = static_cast<int>(gameObject().engine().FindObjectsOfType<Recorder>().size());
            if (GameObject* later = gameObject().engine().Find("later")) laterActive = later->activeInHierarchy();
        }
    };
    Looker* looker = nullptr;
    e.Build([&] {
        looker = e.CreateObject("first")->AddComponent<Looker>();
        GameObject* later = e.CreateObject("later");
        later->AddComponent<Recorder>();
        GameObject* hidden = e.CreateObject("hidden");
        hidden->SetActive(false);
        e.CreateObject("under-hidden", &hidden->transform())->AddComponent<Recorder>()->id = "h";
    });
    EXPECT_EQ(looker->found, 1);
    EXPECT_TRUE(looker->laterActive);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"})) << "objects under a hidden one wait";
}

TEST_F(CoreTest, TemplatesBuildFreshCopiesAtAPose) {
    Template t{"thing", [](Engine& en) {
                   GameObject* root = en.CreateObject("thing");
                   en.CreateObject("part", &root->transform());
                   root->AddComponent<Recorder>()->id = "copy";
                   return root;
               }};
    GameObject* parent = e.CreateObject("holder");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* a = e.Instantiate(t, {1, 2, 3}, Quat::Euler(0, 90, 0), &parent->transform());
    GameObject* b = e.Instantiate(t, {0, 0, 0}, Quat::identity());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform().parent(), &parent->transform());
    EXPECT_NEAR(a->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(a->transform().localPosition().x, -9.0f, 1e-5f);
    EXPECT_NE(a->transform().Find("part"), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"copy.Awake", "copy.OnEnable", "copy.Awake", "copy.OnEnable"}));
    calls.clear();
    e.Step(0.01f);
    EXPECT_EQ(calls[0], "copy.Start");
    EXPECT_EQ(e.Instantiate(Template{}, {}, {}), nullptr);
}

TEST_F(CoreTest, HandlesGoNullWhenTheTargetIsDestroyed) {
    GameObject* o = e.CreateObject("o");
    auto* c = o->AddComponent<UpdateCounter>();
    Ref<GameObject> ro(o);
    Ref<UpdateCounter> rc(c);
    Ref<Component> base = rc;
    e.Destroy(o);
    EXPECT_TRUE(ro) << "still there until the end of the frame";
    e.Step(0.01f);
    EXPECT_FALSE(ro);
    EXPECT_TRUE(rc == nullptr);
    EXPECT_TRUE(base == nullptr);
    EXPECT_THROW((void)rc->updates, MissingReference);
}

TEST_F(CoreTest, DelayedDestroyWaitsScaledTime) {
    GameObject* o = e.CreateObject("o");
    Ref<GameObject> r(o);
    e.Destroy(o, 0.5f);
    for (int i = 0; i < 4; ++i) e.Step(0.1f);
    EXPECT_TRUE(r);
    e.SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) e.Step(0.1f);
    EXPECT_TRUE(r) << "paused time does not count";
    e.SetTimeScale(1.0f);
    e.Step(0.1f);
    e.Step(0.1f);
    EXPECT_FALSE(r);
}

TEST_F(CoreTest, DestroyingAComponentLeavesTheObject) {
    GameObject* o = e.CreateObject("o");
    auto* c = o->AddComponent<UpdateCounter>();
    e.Step(0.01f);
    e.Destroy(c);
    EXPECT_EQ(o->GetComponent<UpdateCounter>(), nullptr) << "pending destroy is not found";
    e.Step(0.01f);
    EXPECT_TRUE(o->alive());
    EXPECT_EQ(o->components().size(), 1u);
    e.Destroy(&o->transform());  // refused, logged
    e.Step(0.01f);
    EXPECT_TRUE(o->alive());
}

TEST_F(CoreTest, ComponentLookupInChildrenAndParents) {
    GameObject* root = e.CreateObject("root");
    GameObject* mid = e.CreateObject("mid", &root->transform());
    GameObject* leaf = e.CreateObject("leaf", &mid->transform());
    auto* c = leaf->AddComponent<UpdateCounter>();
    EXPECT_EQ(root->GetComponentInChildren<UpdateCounter>(), c);
    EXPECT_EQ(leaf->GetComponentInParent<Transform>(), &leaf->transform());
    EXPECT_EQ(root->GetComponentsInChildren<Transform>().size(), 3u);
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<UpdateCounter>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<UpdateCounter>(true), c);
    EXPECT_EQ(e.FindObjectsOfType<UpdateCounter>().size(), 0u);
    mid->SetActive(true);
    EXPECT_EQ(e.FindObjectOfType<UpdateCounter>(), c);
    EXPECT_EQ(e.Find("leaf"), leaf);
    EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
}

// Find by name answers as a walk over every object in the registry's order
// would: the first live, active one of that name, following renames and
// the holes destroyed objects leave.
TEST_F(CoreTest, FindByNameFollowsRenamesActivityAndDestroys) {
    GameObject* a = e.CreateObject("twin");
    GameObject* b = e.CreateObject("twin");
    GameObject* c = e.CreateObject("other");
    EXPECT_EQ(e.Find("twin"), a);
    EXPECT_EQ(e.Find("nobody"), nullptr);
    a->SetActive(false);
    EXPECT_EQ(e.Find("twin"), b);
    a->SetActive(true);
    c->SetName("twin");
    EXPECT_EQ(e.Find("other"), nullptr);
    EXPECT_EQ(e.Find("twin"), a);
    a->SetName("first");
    EXPECT_EQ(e.Find("first"), a);
    EXPECT_EQ(e.Find("twin"), b);
    // Destroying b moves the newest object into its place in the registry.
    GameObject* d = e.CreateObject("twin");
    e.Destroy(b);
    e.Step(0.02f);
    GameObject* found = e.Find("twin");
    EXPECT_TRUE(found == c || found == d);
    const auto& all = e.objects();
    size_t at = 0;
    while (at < all.size() && !(all[at]->name() == "twin")) ++at;
    ASSERT_LT(at, all.size());
    EXPECT_EQ(found, all[at].get()) << "the first of its name in the registry";
    e.Destroy(c);
    e.Destroy(d);
    e.Step(0.02f);
    EXPECT_EQ(e.Find("twin"), nullptr);
}

// Lookups by a base class: each class's answer is kept after the first
// question, so every class must keep its own, whatever order they are met in.
struct Shape : Component {};
struct Round : Shape {};
struct Other : Component {};
struct Labelled {
    virtual ~Labelled() = default;
    int label = 7;
};
// The component part sits after another base, so a cast must move the pointer.
struct LabelledShape : Labelled, Shape {};

TEST_F(CoreTest, ComponentLookupByClassAndBase) {
    GameObject* other = e.CreateObject("other");
    other->AddComponent<Other>();
    GameObject* mixed = e.CreateObject("mixed");
    auto* r = mixed->AddComponent<Round>();
    mixed->AddComponent<Other>();
    auto* s = mixed->AddComponent<Shape>();
    auto* ls = mixed->AddComponent<LabelledShape>();
    auto all = [](const std::vector<Shape*>& v) { return std::vector<Component*>(v.begin(), v.end()); };
    struct Case {
        const char* what;
        std::vector<Component*> got, want;
    };
    const Case cases[] = {
        {"no shape on an object of others", {other->GetComponent<Shape>()}, {nullptr}},
        {"a base finds the first derived", {mixed->GetComponent<Shape>()}, {r}},
        {"every shape in order", all(mixed->GetComponents<Shape>()), {r, s, ls}},
        {"an exact class", {mixed->GetComponent<Round>(), mixed->GetComponent<LabelledShape>()}, {r, ls}},
        {"a base is not its derived", {other->GetComponent<Round>()}, {nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
    // An interface beside the component, and the same answers asked again.
    Labelled* l = ComponentCast<Labelled>(static_cast<Component*>(ls));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->label, 7);
    EXPECT_EQ(ComponentCast<LabelledShape>(static_cast<Component*>(ls)), ls);
    EXPECT_EQ(ComponentCast<Labelled>(static_cast<Component*>(r)), nullptr);
    EXPECT_EQ(mixed->GetComponent<Other>(), mixed->components()[2].get());
    EXPECT_EQ(ComponentCast<Shape>(static_cast<Component*>(nullptr)), nullptr);
}

// The engine finds components by the lists it keeps of each class; the
// answers are those of a walk over every object in order.
TEST_F(CoreTest, FindingComponentsOfATypeAnswersAsAWalkOverEveryObject) {
    GameObject* a = e.CreateObject("a");
    GameObject* b = e.CreateObject("b");
    GameObject* c = e.CreateObject("c");
    auto* aShape = a->AddComponent<Shape>();
    auto* bRound = b->AddComponent<Round>();
    auto* bShape = b->AddComponent<Shape>();
    auto* cLabelled = c->AddComponent<LabelledShape>();
    auto shapes = [&] {
        const std::vector<Shape*> v = e.FindObjectsOfType<Shape>();
        return std::vector<Component*>(v.begin(), v.end());
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        Component* first;
        std::vector<Component*> all;
    };
    const Case cases[] = {
        {"objects in order, then components in order", [] {}, aShape, {aShape, bRound, bShape, cLabelled}},
        {"a disabled one is left out", [&] { aShape->SetEnabled(false); }, bRound, {bRound, bShape, cLabelled}},
        {"an object whose first one is disabled has none to give",
         [&] { bRound->SetEnabled(false); },
         cLabelled,
         {bShape, cLabelled}},
        {"an inactive object is left out", [&] { c->SetActive(false); }, nullptr, {bShape}},
        {"one being destroyed is left out", [&] { e.Destroy(bShape); }, nullptr, {}},
        {"one added later is found", [&] { c->SetActive(true); }, cLabelled, {cLabelled}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        EXPECT_EQ(e.FindObjectOfType<Shape>(), k.first);
        EXPECT_EQ(shapes(), k.all);
    }
    e.Step(0.01f);  // the destroy takes effect
    aShape->SetEnabled(true);
    e.Destroy(a);
    e.Step(0.01f);
    EXPECT_EQ(e.FindObjectOfType<Round>(), nullptr) << "b's Round is disabled";
    EXPECT_EQ(e.FindObjectOfType<LabelledShape>(), cLabelled);
    EXPECT_EQ(e.FindObjectsOfType<Other>(), std::vector<Other*>{});
    EXPECT_EQ(e.FindObjectsOfType<Transform>().size(), 2u);
}

TEST_F(CoreTest, TagsMustBeRegistered) {
    GameObject* o = e.CreateObject("o");
    o->SetTag("NoSuchTagAnywhere");
    EXPECT_EQ(o->tag(), "Untagged");
    Tags::Register("Pickable");
    o->SetTag("Pickable");
    EXPECT_TRUE(o->CompareTag("Pickable"));
    EXPECT_EQ(e.FindWithTag("Pickable"), o);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI"}), (1u << 0) | (1u << 5));
}

TEST_F(CoreTest, MissingReferenceSkipsTheCallbackAndTheGameGoesOn) {
    struct Broken : Component {
        Ref<UpdateCounter> target;
        int reached = 0, after = 0;
        void Update() override {
            ++reached;
            target->updates++;
            ++after;
        }
    };
    salon::testing::LogCapture log;
    GameObject* o = e.CreateObject("broken");
    auto* b = o->AddComponent<Broken>();
    auto* ok = e.CreateObject("fine")->AddComponent<UpdateCounter>();
    e.Step(0.01f);
    e.Step(0.01f);
    EXPECT_EQ(b->reached, 2);
    EXPECT_EQ(b->after, 0);
    EXPECT_EQ(ok->updates, 2);
    ASSERT_EQ(log.count(), 1u) << "reported once, not every frame";
    EXPECT_TRUE(log.Has(LogLevel::Error, {"Broken.Update", "broken"})) << log.Dump();
}

TEST_F(CoreTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        int spawned = 0;
        void Update() override {
            if (spawned++ == 0) gameObject().engine().CreateObject("late")->AddComponent<UpdateCounter>();
        }
    };
    e.CreateObject("s")->AddComponent<Spawner>();
    e.Step(0.01f);
    auto* late = e.FindObjectOfType<UpdateCounter>();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->updates, 0);
    e.Step(0.01f);
    EXPECT_EQ(late->updates, 1);
}

// Services are found by type and run their hooks in the order they were
// installed, which is how the frame order is set; a look-up of one that is
// not there reports it instead of making one.
TEST_F(CoreTest, ServicesHookInInstallOrderAndAMissingOneIsReportedOnce) {
    struct Hooks : Subsystem {
        std::string id;
        void BeginFrame() override { Note("BeginFrame"); }
        void FixedStep(float) override { Note("FixedStep"); }
        void Tick() override { Note("Tick"); }
        void Note(const char* what) { g_calls->push_back(id + "." + what); }
    };
    struct Input : Hooks {};
    struct Physics : Hooks {};
    struct Absent : Subsystem {};
    salon::testing::LogCapture log;
    e.Add<Physics>()->id = "physics";
    e.Add<Input>()->id = "input";
    EXPECT_EQ(e.Add<Physics>(), e.Get<Physics>()) << "a second one is refused, the first kept";
    EXPECT_EQ(log.Count("Physics installed twice"), 1) << log.Dump();
    e.SetFixedDeltaTime(0.02f);
    e.Step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"physics.BeginFrame", "input.BeginFrame", "physics.FixedStep",
                                               "input.FixedStep", "physics.Tick", "input.Tick"}));

    log.Clear();
    EXPECT_EQ(e.Get<Absent>(), nullptr);
    EXPECT_EQ(log.count(), 0u) << "a plain look-up asks, it does not report";
    EXPECT_EQ(e.Service<Absent>(), nullptr);
    EXPECT_EQ(e.Service<Absent>(), nullptr);
    ASSERT_EQ(log.count(), 1u) << log.Dump();
    EXPECT_NE(log.lines()[0].text.find("missing service Absent"), std::string::npos) << log.Dump();
    EXPECT_EQ(e.Get<Absent>(), nullptr) << "nothing was made behind the caller's back";
}

// A failed internal check names its place and what failed, once per place,
// and lets the caller take its way out; one that holds says nothing.
TEST_F(CoreTest, AFailedCheckIsLoggedOncePerPlaceAndGoesOn) {
    salon::testing::LogCapture log;
    int outs = 0;
    for (int i = 0; i < 3; ++i) {
        if (!ENGINE_CHECK(i < 0, "a count below zero")) ++outs;
        EXPECT_TRUE(ENGINE_CHECK(i >= 0, "never said"));
    }
    EXPECT_EQ(outs, 3);
    ASSERT_EQ(log.count(), 1u) << log.Dump();
    const std::string& line = log.lines()[0].text;
    EXPECT_NE(line.find("tests/engine/core/test_objects.cpp:"), std::string::npos) << line;
    EXPECT_NE(line.find("a count below zero (i < 0)"), std::string::npos) << line;
}
