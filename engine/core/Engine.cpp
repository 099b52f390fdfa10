/*
 * Owns the game objects and drives them through creation, activation, frames and destruction.
 * Objects made inside Build stay asleep until the outermost build ends, while others wake at once.
 * Enabled components join callback lists that Step walks each frame, after their Start if they
 * have one. Destroy only marks and queues; the memory goes near the end of Step, after every
 * callback and the rendering of that frame. Removal from a callback list leaves a hole, and
 * CompactLists closes the holes when no list is being walked.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Scheduler.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/Trace.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

// One of the two references is set, never both. The due time is on the engine's scaled clock, so a
// pause also holds up the destruction.
struct Engine::DelayedDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due;
};

Engine::Engine()
    : scheduler_(std::make_unique<Scheduler>(*this)),
      sequences_(std::make_unique<SequenceRunner>(*this)),
      scenes_(std::make_unique<SceneLoader>(*this)) {
    if (g_current) Log::Warning("a second engine was created; the newest one is current");
    g_current = this;
    // The clock callbacks capture this engine, so the destructor must take them back. It does so
    // only while this engine is current, since otherwise they belong to a newer one.
    Trace::SetClock([this] { return time_; }, [this] { return frameCount_; });
}

Engine::~Engine() {
    Shutdown();
    if (g_current == this) {
        g_current = nullptr;
        Trace::SetClock(nullptr, nullptr);
    }
}

// Throws MissingReference when there is no engine; callers that can do without one should ask
// exists() first.
Engine& Engine::current() {
    if (!g_current) ThrowMissingReference("Engine");
    return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    raw->engine_ = this;
    raw->engineIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    Name(*raw);
    raw->transform_ = raw->AddComponent<Transform>();
    // A dead parent counts as none, and the object becomes a root. A child takes its layer from
    // the parent once, here.
    if (parent && parent->alive()) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        raw->layer_ = parent->gameObject().layer();
    } else {
        roots_.push_back(raw->transform_);
    }
    if (buildDepth_ > 0) {
        // The building mark makes OnActiveChanged treat the object as inactive, so no Awake runs
        // before WakeBuilt, even if the builder adds components or changes parents.
        raw->building_ = true;
        built_.emplace_back(raw);
    } else {
        OnActiveChanged(*raw);
    }
    return raw;
}

void Engine::Build(const std::function<void()>& fn) {
    ++buildDepth_;
    try {
        fn();
    } catch (const MissingReference& e) {
        Log::Error(std::string("building objects failed: ") + e.what());
    }
    // Nested builds only lower the depth; the outermost one wakes everything together. This also
    // runs after a missing reference, so objects made before the failure still wake.
    if (--buildDepth_ == 0) WakeBuilt();
}

void Engine::WakeBuilt() {
    // The list is taken out first because an Awake may start a build of its own, which fills and
    // wakes a fresh list.
    auto built = std::move(built_);
    built_.clear();
    for (auto& r : built)
        if (GameObject* o = r.get()) o->building_ = false;
    // Everything the build made counts as active before any Awake runs, so
    // an Awake can find and use objects made after its own.
    for (auto& r : built) {
        GameObject* o = r.get();
        if (!o) continue;
        bool active = true;
        // Walks the ancestors' own switches instead of reading their activeInHierarchy_, which may
        // not be worked out yet for a parent later in the list.
        for (const Transform* t = o->transform_; t && active; t = t->parent_) active = t->gameObject().activeSelf_;
        o->activeInHierarchy_ = active;
        if (active) o->activated_ = true;
    }
    for (auto& r : built) {
        GameObject* o = r.get();
        if (!o || !o->activeInHierarchy_) continue;
        // The size and the active flag are read again each round, since an Awake may add
        // components or switch the object off.
        for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i) {
            Component* c = o->components_[i].get();
            if (c->state_.destroyPending) continue;
            if (!c->state_.awoken) {
                c->state_.awoken = true;
                Guard(c, "Awake", [c] { c->Awake(); });
            }
            if (o->activeInHierarchy_ && c->enabled_) EnableComponent(*c);
        }
    }
}

GameObject* Engine::Instantiate(const Template& t, Transform* parent) {
    if (!t.build) {
        Log::Error("cannot copy template '" + t.name + "': it has no builder");
        return nullptr;
    }
    GameObject* root = nullptr;
    // The parent is set inside the build, so the copy's Awake already sees its final place in the
    // tree. The result stays null if the builder returns null or throws.
    Build([&] {
        root = t.build(*this);
        if (root && parent) root->transform().SetParent(parent, false);
    });
    return root;
}

GameObject* Engine::Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
    if (!t.build) {
        Log::Error("cannot copy template '" + t.name + "': it has no builder");
        return nullptr;
    }
    GameObject* root = nullptr;
    Build([&] {
        root = t.build(*this);
        if (!root) return;
        if (parent) root->transform().SetParent(parent, false);
        // Placed after the parent is set, so that attaching cannot alter the requested position,
        // and still before any Awake.
        root->transform().SetPositionAndRotation(position, rotation);
    });
    return root;
}

void Engine::Destroy(GameObject* obj, float delay) {
    if (!obj || !obj->alive()) return;
    if (delay > 0) {
        // With time_ at 10 and a delay of 2.5, the entry falls due at 12.5. The object is not
        // marked yet, so the finders still return it until then.
        delayed_.push_back({Ref<GameObject>(obj), {}, time_ + delay});
        return;
    }
    // The mark keeps a second call from queueing the object twice, and the finders skip marked
    // objects at once.
    if (obj->destroyPending_) return;
    obj->destroyPending_ = true;
    destroyQueue_.emplace_back(obj);
}

void Engine::Destroy(Component* c, float delay) {
    if (!c || !c->alive()) return;
    // The engine reads transform_ without a null check throughout, so an object must keep its
    // Transform for as long as it exists.
    if (ComponentCast<Transform>(c)) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its object ('" + c->name() + "')");
        return;
    }
    if (delay > 0) {
        delayed_.push_back({{}, Ref<Component>(c), time_ + delay});
        return;
    }
    if (c->state_.destroyPending) return;
    c->state_.destroyPending = true;
    destroyComponentQueue_.emplace_back(c);
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    Transform& root = obj->transform().root();
    root.gameObject().keepOnLoad_ = true;
}

void Engine::Name(GameObject& obj) {
    std::vector<GameObject*>& named = byName_[obj.name()];
    obj.nameSlot_ = named.size();
    named.push_back(&obj);
}

// Looks the object up under its present name, so it must run before that name changes. The last
// entry fills the gap: removing A from [A, B, C] leaves [C, B], and C's slot becomes 0. The order
// within a name is therefore arbitrary, which is why Find compares engineIndex_.
void Engine::Unname(GameObject& obj) {
    auto it = byName_.find(std::string_view(obj.name()));
    if (it == byName_.end()) return;
    std::vector<GameObject*>& named = it->second;
    const size_t slot = obj.nameSlot_;
    if (slot >= named.size() || named[slot] != &obj) return;
    named[slot] = named.back();
    named[slot]->nameSlot_ = slot;
    named.pop_back();
    if (named.empty()) byName_.erase(it);
}

GameObject* Engine::Find(std::string_view name) const {
    // The first live one in the registry's order, as a walk over all would find.
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    GameObject* first = nullptr;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy() && !o->destroyPending_ && (!first || o->engineIndex_ < first->engineIndex_))
            first = o;
    return first;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    // A negative id means the tag is unknown, so no object can carry it and the walk over all
    // objects is skipped.
    int id = Tags::Find(tag);
    if (id < 0) return nullptr;
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->destroyPending_ && o->tagId() == id) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    int id = Tags::Find(tag);
    if (id < 0) return out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->destroyPending_ && o->tagId() == id) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- activation

void Engine::OnActiveChanged(GameObject& obj) {
    // An object is active when its own switch is on, its parent is active and it is not being
    // built. Only a change in that result triggers callbacks, so repeated calls are harmless.
    bool parentActive = obj.transform_->parent_ ? obj.transform_->parent_->gameObject().activeInHierarchy_ : true;
    bool should = obj.activeSelf_ && parentActive && !obj.building_;
    if (should == obj.activeInHierarchy_) return;
    if (should) Activate(obj);
    else Deactivate(obj);
}

// Hands over the transforms recorded as moved and starts a new record. Clearing the flags lets a
// transform be recorded again; those that died meanwhile are dropped.
void Engine::TakeMovedTransforms(std::vector<MovedTransform>& out) {
    out.clear();
    for (Ref<Transform>& r : movedTransforms_)
        if (Transform* t = r.get()) {
            out.push_back({std::move(r), t->reparented_});
            t->recorded_ = false;
            t->reparented_ = false;
        }
    movedTransforms_.clear();
}

// Wakes the object's own components before its children, so a parent's Awake and OnEnable come
// before those of the objects below it.
void Engine::Activate(GameObject& obj) {
    obj.activeInHierarchy_ = true;
    obj.activated_ = true;
    // Components may be added while this runs; index, don't iterate.
    for (size_t i = 0; i < obj.components_.size() && obj.activeInHierarchy_; ++i) {
        Component* c = obj.components_[i].get();
        if (c->state_.destroyPending) continue;
        if (!c->state_.awoken) {
            // Set before the call, so that an Awake which leads back here does not run a second
            // time.
            c->state_.awoken = true;
            Guard(c, "Awake", [c] { c->Awake(); });
        }
        if (obj.activeInHierarchy_ && c->enabled_) EnableComponent(*c);
    }
    if (!obj.activeInHierarchy_) return;
    // A copy, because callbacks may add or move children while it is walked. The parent is
    // compared again below, so a child moved elsewhere is left to its new place.
    std::vector<Transform*> children = obj.transform_->children_;
    for (Transform* t : children)
        if (t->alive() && t->parent_ == obj.transform_) OnActiveChanged(t->gameObject());
}

// Clears the object's flag first, then works from the deepest children up, so their OnDisable runs
// before the parent's. Sequences and scheduled calls end here with the object; disabling a single
// component does not end them by this route.
void Engine::Deactivate(GameObject& obj) {
    obj.activeInHierarchy_ = false;
    std::vector<Transform*> children = obj.transform_->children_;
    for (Transform* t : children)
        if (t->alive() && t->gameObject().activeInHierarchy_) Deactivate(t->gameObject());
    for (size_t i = 0; i < obj.components_.size(); ++i) DisableComponent(*obj.components_[i]);
    sequences_->StopAll(obj);
    scheduler_->CancelAll(obj);
}

// Keeps one list per component class and stores the index in the component, so it can be removed
// without a search. Components without a class number are left out.
void Engine::ListComponent(Component& c) {
    const uint32_t cls = c.componentClass();
    if (cls == UINT32_MAX || c.state_.classSlot >= 0) return;
    if (cls >= byClass_.size()) byClass_.resize(cls + 1);
    c.state_.classSlot = static_cast<int32_t>(byClass_[cls].size());
    byClass_[cls].push_back(&c);
}

void Engine::UnlistComponent(Component& c) {
    const uint32_t cls = c.componentClass();
    const int32_t slot = c.state_.classSlot;
    if (slot < 0) return;
    c.state_.classSlot = -1;
    if (!ENGINE_CHECK(cls < byClass_.size() && static_cast<size_t>(slot) < byClass_[cls].size() &&
                          byClass_[cls][static_cast<size_t>(slot)] == &c,
                      "a component's place in the list of its class is out of step"))
        return;
    std::vector<Component*>& list = byClass_[cls];
    list[static_cast<size_t>(slot)] = list.back();
    list[static_cast<size_t>(slot)]->state_.classSlot = slot;
    list.pop_back();
}

void Engine::OnComponentAttached(Component& c) {
    ListComponent(c);
    GameObject& obj = c.gameObject();
    // On an inactive object Awake waits until Activate or WakeBuilt reaches the component.
    if (!obj.activeInHierarchy_) return;
    c.state_.awoken = true;
    Guard(&c, "Awake", [&c] { c.Awake(); });
    if (obj.activeInHierarchy_ && c.enabled_) EnableComponent(c);
}

void Engine::SetComponentEnabled(Component& c, bool enabled) {
    // Stored even when the object is inactive, because activation later reads this flag to decide
    // whether to enable the component.
    c.enabled_ = enabled;
    GameObject& obj = c.gameObject();
    if (!obj.activeInHierarchy_ || c.state_.destroyPending) return;
    if (enabled) {
        if (!c.state_.awoken) {
            c.state_.awoken = true;
            Guard(&c, "Awake", [&c] { c.Awake(); });
        }
        if (c.enabled_ && obj.activeInHierarchy_) EnableComponent(c);
    } else {
        DisableComponent(c);
    }
}

// Turns a component live and runs OnEnable. A class without its own Start counts as started and
// joins the lists now; others wait in pendingStart_ for RunStarts. The pendingStart flag prevents
// a second entry when a component is switched off and on before its Start.
void Engine::EnableComponent(Component& c) {
    if (c.state_.live) return;
    c.state_.live = true;
    Guard(&c, "OnEnable", [&c] { c.OnEnable(); });
    if (!c.state_.live) return;  // disabled itself
    if (!c.state_.started && !(c.state_.callbacks & kCbStart)) c.state_.started = true;
    if (c.state_.started) {
        AddToLists(c);
    } else if (!c.state_.pendingStart) {
        c.state_.pendingStart = true;
        pendingStart_.emplace_back(&c);
    }
}

void Engine::DisableComponent(Component& c) {
    if (!c.state_.live) return;
    c.state_.live = false;
    // Leaves the lists before OnDisable, so the handler can enable the component again and get a
    // new slot.
    RemoveFromLists(c);
    Guard(&c, "OnDisable", [&c] { c.OnDisable(); });
}

void Engine::AddToLists(Component& c) {
    // The order must match ListKind, because the index here is also the list index and the
    // position in the component's slot array.
    static constexpr uint32_t bits[kListCount] = {kCbUpdate, kCbFixedUpdate, kCbLateUpdate};
    for (int k = 0; k < kListCount; ++k) {
        if (!(c.state_.callbacks & bits[k]) || c.state_.slot[k] >= 0) continue;
        c.state_.slot[k] = static_cast<int32_t>(lists_[k].size());
        lists_[k].push_back(&c);
    }
}

void Engine::RemoveFromLists(Component& c) {
    for (int k = 0; k < kListCount; ++k) {
        int32_t s = c.state_.slot[k];
        if (s < 0) continue;
        c.state_.slot[k] = -1;
        if (!ENGINE_CHECK(s < static_cast<int32_t>(lists_[k].size()) && lists_[k][s] == &c,
                          "a component's place in a callback list is out of step"))
            continue;
        // Erasing would shift the entries under a running RunList, making it skip one; a null
        // keeps every index valid.
        lists_[k][s] = nullptr;
        ++listHoles_[k];
    }
}

// Closes the holes without changing the call order: [A, null, C] becomes [A, C] and C's slot goes
// from 2 to 1. It does nothing during a walk, whose indices would no longer fit.
void Engine::CompactLists() {
    if (iterating_) return;
    for (int k = 0; k < kListCount; ++k) {
        if (listHoles_[k] == 0) continue;
        auto& list = lists_[k];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            Component* c = list[r];
            if (!c) continue;
            c->state_.slot[k] = static_cast<int32_t>(w);
            list[w++] = c;
        }
        list.resize(w);
        listHoles_[k] = 0;
    }
}

template <class Fn>
void Engine::RunList(ListKind kind, const char* callback, Fn&& call) {
    ++iterating_;
    auto& list = lists_[kind];
    // The length is fixed at the start, so components that join during the walk are first called
    // on the next one. Indexing also survives the list growing and moving in memory.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        try {
            call(c);
        } catch (const MissingReference& e) {
            // A missing reference ends only this component's callback; the rest of the list still
            // runs.
            ReportMissing(c, callback, e.what());
        }
    }
    --iterating_;
}

// The key holds class, callback, object name and cause, so the same fault on an object with
// another name is logged separately.
void Engine::ReportMissing(const Component* c, const char* callback, const char* what) {
    std::string who = c ? std::string(c->typeName()) + "." + callback + " on '" + c->name() + "'" : callback;
    std::string line = "missing reference in " + who + ": " + what;
    // The same fault repeats every frame; say it once, then count.
    int& n = missingReported_[line];
    if (n++ == 0) Log::Error(line);
}

void Engine::ReportMissingService(const std::type_info& type) const {
    if (std::find(missingServices_.begin(), missingServices_.end(), std::type_index(type)) != missingServices_.end())
        return;
    missingServices_.emplace_back(type);
    Log::Error(std::string("missing service ") + DemangledName(type.name()) +
               ": it was not installed in this engine; what needs it is skipped");
}

void Engine::ReportDuplicateService(const std::type_info& type) const {
    Log::Error(std::string("service ") + DemangledName(type.name()) + " installed twice; the first one is kept");
}

// ---------------------------------------------------------------- frame

void Engine::SetFixedDeltaTime(float dt) {
    // Written as negated comparisons so that NaN is refused as well. A step of zero would never
    // use up the time in RunFixedSteps, and its loop would not end.
    if (!(dt > 0.0001f) || !(dt < 10.0f)) {
        Log::Error("fixed time step out of range: " + std::to_string(dt));
        return;
    }
    fixedDeltaTime_ = dt;
}

void Engine::SetTimeScale(float scale) {
    // Negative values and NaN become 0, which stops scaled time.
    if (!(scale >= 0.0f)) scale = 0.0f;
    if (scale == timeScale_) return;
    timeScale_ = scale;
    Trace::Emit("timescale", JsonObject().Num("value", scale));
}

// Runs one frame. The order is a contract: fixed steps, Start, Update, scheduled calls and
// sequences, animation, LateUpdate, rendering, end-of-frame sequences, then destruction and scene
// changes. Moving a stage changes what later ones see.
void Engine::Step(float realDt) {
    if (shutDown_) return;
    if (!(realDt >= 0.0f)) realDt = 0.0f;
    ++frameCount_;
    unscaledDeltaTime_ = realDt;
    unscaledTime_ += realDt;
    // The cap applies before the scale: with a maximum of 0.1, a hitch of 0.5 seconds at scale 2
    // advances time by 0.2. While held, scaled time stands still but unscaled time goes on.
    deltaTime_ = held_ ? 0.0f : std::min(realDt, maximumDeltaTime) * timeScale_;
    time_ += deltaTime_;

    for (auto& s : subsystems_) s->BeginFrame();
    RunFixedSteps(deltaTime_);
    RunStarts();
    RunList(kUpdateList, "Update", [](Component* c) { c->Update(); });
    scheduler_->RunDue();
    sequences_->RunDue(false);
    for (auto& s : subsystems_) s->AnimationPass();
    RunList(kLateList, "LateUpdate", [](Component* c) { c->LateUpdate(); });
    CompactLists();
    for (auto& s : subsystems_) s->Render();
    sequences_->RunDue(true);
    for (auto& s : subsystems_) s->AfterEndOfFrame();
    for (auto& s : subsystems_) s->Tick();
    // Scene changes come after the destruction queue has been worked through, and the last
    // compaction removes the holes both leave.
    ProcessDestroys();
    scenes_->ProcessPending();
    CompactLists();
}

void Engine::RunFixedSteps(float scaledDt) {
    // Time left over carries to the next frame: with a step of 0.02 and an empty accumulator, a
    // frame of 0.05 runs two steps and keeps 0.01. The small tolerance stops rounding from
    // delaying a step that is due.
    fixedAccumulator_ += scaledDt;
    if (fixedAccumulator_ + 1e-9 < fixedDeltaTime_) return;
    double savedTime = time_;
    float savedDelta = deltaTime_;
    inFixedStep_ = true;
    while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_) {
        fixedAccumulator_ -= fixedDeltaTime_;
        fixedTime_ += fixedDeltaTime_;
        // During a step the ordinary clock shows fixed time, so FixedUpdate code reads matching
        // values; the frame's own values are put back after the loop.
        time_ = fixedTime_;
        deltaTime_ = fixedDeltaTime_;
        RunList(kFixedList, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
        for (auto& s : subsystems_) s->FixedStep(fixedDeltaTime_);
        CompactLists();
    }
    inFixedStep_ = false;
    time_ = savedTime;
    deltaTime_ = savedDelta;
}

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    // Taken out first, so a component enabled by one of these Starts waits for the next frame's
    // round.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& r : pending) {
        Component* c = r.get();
        if (!c) continue;
        c->state_.pendingStart = false;
        // A component disabled since it was queued is skipped here; enabling it again queues it
        // anew.
        if (!c->state_.live || c->state_.started) continue;
        c->state_.started = true;
        Guard(c, "Start", [c] { c->Start(); });
        if (c->alive() && c->state_.live) AddToLists(*c);
    }
}

size_t Engine::liveSequenceCount() const { return sequences_->liveCount(); }

// ---------------------------------------------------------------- destroy

void Engine::ProcessDestroys() {
    if (!delayed_.empty()) {
        for (auto& d : delayed_) {
            if (time_ < d.due) continue;
            if (GameObject* o = d.object.get()) Destroy(o);
            if (Component* c = d.component.get()) Destroy(c);
            // Marks the entry as handled for the sweep below, which also drops entries whose
            // target is already gone.
            d.due = -1;
        }
        std::erase_if(delayed_, [](const DelayedDestroy& d) { return d.due < 0 || (!d.object && !d.component); });
    }
    // Destroying may queue more (OnDestroy handlers); loop until settled.
    for (int round = 0; round < 16 && (!destroyComponentQueue_.empty() || !destroyQueue_.empty()); ++round) {
        // The queues are moved out because callbacks may add to them; additions are handled in the
        // next round. After 16 rounds the rest stays queued for a later frame, so handlers that
        // keep destroying things cannot hang this one.
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyComponentNow(*c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs)
            if (GameObject* o = r.get()) DestroyNow(*o);
    }
}

void Engine::DestroyComponentNow(Component& c) {
    GameObject& obj = c.gameObject();
    DisableComponent(c);
    sequences_->StopAll(c);
    scheduler_->Cancel(c, nullptr);
    // A component that never ran Awake gets no OnDestroy either.
    if (c.state_.awoken) Guard(&c, "OnDestroy", [&c] { c.OnDestroy(); });
    c.MarkDead();
    UnlistComponent(c);
    for (auto it = obj.components_.begin(); it != obj.components_.end(); ++it)
        if (it->get() == &c) {
            // Holds the component until the block ends, because its state is still read after it
            // has left the list.
            std::unique_ptr<Component> doomed = std::move(*it);
            obj.components_.erase(it);
            if (c.state_.callbacks & kCbTrigger) --obj.triggerReceivers_;
            break;
        }
}

void Engine::DestroyNow(GameObject& obj) {
    // Gather the subtree, then run callbacks before any memory goes.
    std::vector<GameObject*> tree;
    std::vector<Transform*> stack{obj.transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        tree.push_back(&t->gameObject());
        // Children are pushed in reverse so they come off the stack in order. A root with children
        // A and B, where A has A1, gives root, A, A1, B.
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    for (GameObject* o : tree) o->destroyPending_ = true;
    if (obj.activeInHierarchy_) Deactivate(obj);
    for (GameObject* o : tree) {
        // Repeats part of Deactivate because an object that was already inactive did not go
        // through it.
        sequences_->StopAll(*o);
        for (auto& c : o->components_) {
            scheduler_->Cancel(*c, nullptr);
            if (c->state_.awoken && c->alive()) {
                Component* raw = c.get();
                Guard(raw, "OnDestroy", [raw] { raw->OnDestroy(); });
            }
        }
    }
    // Nothing is marked dead until every OnDestroy has run, so a handler can still reach the other
    // objects of the subtree.
    for (GameObject* o : tree) {
        for (auto& c : o->components_) {
            c->MarkDead();
            UnlistComponent(*c);
        }
        o->MarkDead();
    }
    // Unlink the subtree's root from its parent; children go with it.
    obj.transform_->DetachFromParent();
    for (GameObject* o : tree) {
        size_t idx = o->engineIndex_;
        if (ENGINE_CHECK(idx < objects_.size() && objects_[idx].get() == o,
                         "a destroyed object is not where the registry keeps it")) {
            Unname(*o);
            std::unique_ptr<GameObject> doomed = std::move(objects_[idx]);
            if (idx != objects_.size() - 1) {
                // The last object fills the gap and its index is corrected: destroying A in [A, B,
                // C] leaves [C, B], with C at 0. Order in the registry therefore does not stay the
                // order of creation.
                objects_[idx] = std::move(objects_.back());
                objects_[idx]->engineIndex_ = idx;
            }
            objects_.pop_back();
            doomed->components_.clear();
            doomed->triggerReceivers_ = 0;
        }
    }
}

// ---------------------------------------------------------------- scenes

void Engine::UnloadScene() {
    for (auto& s : subsystems_) s->OnSceneUnloading();
    // Collected before anything is destroyed, since each destruction changes roots_. References
    // are used because a callback may remove another object on the list first.
    std::vector<Ref<GameObject>> doomed;
    for (Transform* t : roots_)
        if (!t->gameObject().keepOnLoad_) doomed.emplace_back(&t->gameObject());
    for (auto& r : doomed)
        if (GameObject* o = r.get()) DestroyNow(*o);
    destroyQueue_.clear();
    delayed_.clear();
    CompactLists();
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Quit callbacks run while all objects and subsystems still exist. Walking by index allows for
    // objects and components added by the callbacks.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (c->state_.awoken) Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
        }
    }
    // Set before the teardown, so a Step or a second Shutdown called from a destroy handler
    // returns at once.
    shutDown_ = true;
    for (auto& s : subsystems_) s->OnSceneUnloading();
    std::vector<Ref<GameObject>> all;
    for (Transform* t : roots_) all.emplace_back(&t->gameObject());
    for (auto& r : all)
        if (GameObject* o = r.get()) DestroyNow(*o);
    sequences_->Clear();
    scheduler_->Clear();
    // Subsystems stop after the objects, whose last callbacks may still use them, and in reverse
    // order, so a later one can rely on those before it.
    for (auto it = subsystems_.rbegin(); it != subsystems_.rend(); ++it) (*it)->Shutdown();
    subsystemIndex_.clear();
    subsystems_.clear();
}

}  // namespace engine
