#pragma once
// The engine: owns the objects of the running scene and steps frames by the
// frame contract. It holds the units that do the rest of a frame's work (the
// scheduled calls, the timed sequences, the scene list and loading) and
// hosts the services (input, physics, drawing, audio, ...), whose hooks run
// in the order the services were installed.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace engine {

class SceneLoader;
class Scheduler;
class SequenceRunner;

// A service plugged into the frame. Each hook runs at its place in Step().
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}             // 1: input sampling, UI pointer events
    virtual void FixedStep(float /*dt*/) {}  // 2: after every FixedUpdate pass (physics)
    virtual void AnimationPass() {}          // 5: the animator's IK pass
    virtual void Render() {}                 // 7: drawing
    virtual void AfterEndOfFrame() {}        // 7: after end-of-frame sequences (captures)
    virtual void Tick() {}                   // 7: last, before destroys and loads
    virtual void OnSceneUnloading() {}       // before the objects of a scene are destroyed
    virtual void Shutdown() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running; there is one at a time.
    static Engine& current();
    static bool exists();

    // ----- objects
    // Creates an object (active, at the origin) under parent or at the root.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Copies a template; the copy gets Awake and OnEnable at once and Start next frame.
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
    // Destroys at the end of the frame, or after `delay` seconds of scaled time.
    void Destroy(GameObject* obj, float delay = 0.0f);
    void Destroy(Component* c, float delay = 0.0f);
    void DontDestroyOnLoad(GameObject* obj);

    GameObject* Find(std::string_view name) const;  // active objects only
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The enabled T found first on an active object, in the objects' order;
    // an object whose first T is disabled has none. The engine keeps every
    // component in a list of its class, so this looks at the T's alone.
    template <class T>
    T* FindObjectOfType() const {
        T* best = nullptr;
        size_t first = SIZE_MAX;
        ForEachOfType<T>([&](T* t) {
            const GameObject& o = t->gameObject();
            if (o.engineIndex_ < first && o.activeInHierarchy() && t->enabled() && o.GetComponent<T>() == t) {
                best = t;
                first = o.engineIndex_;
            }
        });
        return best;
    }
    // Every enabled T on active objects, in the objects' order and, on one
    // object, in the order of its components.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<std::pair<size_t, T*>> found;
        ForEachOfType<T>([&](T* t) {
            const GameObject& o = t->gameObject();
            if (o.activeInHierarchy() && t->enabled() && !t->engineState().destroyPending)
                found.emplace_back(o.engineIndex_ * kComponentsPerObject + o.IndexOf(*t), t);
        });
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T*> out;
        out.reserve(found.size());
        for (const auto& f : found) out.push_back(f.second);
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    const std::vector<Transform*>& roots() const { return roots_; }

    // Runs `fn` with object activation held back, then wakes what it made:
    // scene builders and templates fill in fields before Awake runs.
    void Build(const std::function<void()>& fn);

    // ----- scenes
    SceneLoader& scenes() { return *scenes_; }
    const SceneLoader& scenes() const { return *scenes_; }

    // ----- running
    // Steps one frame of `realDt` seconds.
    void Step(float realDt);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Calls OnApplicationQuit everywhere and tears the scene down.
    void Shutdown();

    // ----- time
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float dt);
    double fixedTime() const { return fixedTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    // Holds scaled time still whatever the time scale, for something that
    // lies over the whole game for a while (a full-screen advert): the game
    // may still set its scale meanwhile, which applies once released.
    void SetHeld(bool held) { held_ = held; }
    bool held() const { return held_; }
    long long frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // Largest scaled step one frame may feed the fixed-step accumulator.
    float maximumDeltaTime = 0.3333f;

    // ----- services
    // Services are installed once, in frame order, before the first scene
    // is built (engine/services installs them for the game and the tests);
    // nothing makes one on demand.
    // The installed service of type T, or null when there is none.
    template <class T>
    T* Get() const {
        auto it = subsystemIndex_.find(typeid(T));
        return it == subsystemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // The installed service of type T for a caller that needs it: a missing
    // one is a fault of the set-up, logged once per type with the service's
    // name, and gives null.
    template <class T>
    T* Service() const {
        T* s = Get<T>();
        if (!s) ReportMissingService(typeid(T));
        return s;
    }
    // Installs a service; its hooks run after those of the services
    // installed before it. A second one of a type is refused with a log
    // line, and the first is kept.
    template <class T, class... Args>
    T* Add(Args&&... args) {
        if (T* s = Get<T>()) {
            ReportDuplicateService(typeid(T));
            return s;
        }
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        subsystemIndex_[typeid(T)] = raw;
        subsystems_.push_back(std::move(s));
        return raw;
    }

    // Sequences still running, on every object.
    size_t liveSequenceCount() const;

private:
    friend class EngineInternal;
    friend class SceneLoader;
    friend class Transform;
    struct DelayedDestroy;
    enum ListKind { kUpdateList = 0, kFixedList = 1, kLateList = 2, kListCount = 3 };

    void OnComponentAttached(Component& c);
    void SetComponentEnabled(Component& c, bool enabled);
    void OnActiveChanged(GameObject& obj);
    void TakeMovedTransforms(std::vector<MovedTransform>& out);
    template <class F>
    void Guard(Component* c, const char* callback, F&& fn) {
        try {
            fn();
        } catch (const MissingReference& e) {
            ReportMissing(c, callback, e.what());
        }
    }
    // Calls fn with every component, live or about to be destroyed, that is
    // a T: the lists of the classes that are T's.
    template <class T, class Fn>
    void ForEachOfType(Fn&& fn) const {
        for (const std::vector<Component*>& list : byClass_)
            if (!list.empty() && ComponentCast<T>(list.front()))
                for (Component* c : list) fn(ComponentCast<T>(c));
    }
    // Sorting key room for the components of one object.
    static constexpr size_t kComponentsPerObject = size_t{1} << 20;
    void ListComponent(Component& c);
    void UnlistComponent(Component& c);
    void ReportMissing(const Component* c, const char* callback, const char* what);
    void ReportMissingService(const std::type_info& type) const;
    void ReportDuplicateService(const std::type_info& type) const;

    void Activate(GameObject& obj);      // becomes active in hierarchy
    void Deactivate(GameObject& obj);    // stops being active in hierarchy
    void EnableComponent(Component& c);  // becomes active and enabled
    void DisableComponent(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void CompactLists();
    template <class Fn>
    void RunList(ListKind kind, const char* callback, Fn&& call);

    void RunFixedSteps(float scaledDt);
    void RunStarts();
    void ProcessDestroys();
    void DestroyNow(GameObject& obj);
    void DestroyComponentNow(Component& c);
    void UnloadScene();
    void WakeBuilt();
    // Keep byName_ in step with an object's name.
    void Name(GameObject& obj);
    void Unname(GameObject& obj);

    // Every component by its class (Component::componentClass). Declared
    // before the objects so that it outlives them.
    std::vector<std::vector<Component*>> byClass_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // The live objects by name, so Find looks at those of one name only
    // (and at none for a name nothing has).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> byName_;
    std::vector<Transform*> roots_;
    std::vector<Ref<Transform>> movedTransforms_;
    std::vector<Component*> lists_[kListCount];
    size_t listHoles_[kListCount] = {0, 0, 0};
    int iterating_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<DelayedDestroy> delayed_;
    int buildDepth_ = 0;
    std::vector<Ref<GameObject>> built_;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<SequenceRunner> sequences_;
    std::unordered_map<std::string, int> missingReported_;

    std::unique_ptr<SceneLoader> scenes_;

    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unordered_map<std::type_index, Subsystem*> subsystemIndex_;
    mutable std::vector<std::type_index> missingServices_;  // reported already

    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    bool held_ = false;
    double fixedAccumulator_ = 0;
    long long frameCount_ = 0;
    bool inFixedStep_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

// Time as game code reads it, from the running engine.
struct Time {
    static double time() { return Engine::current().time(); }
    static float deltaTime() { return Engine::current().deltaTime(); }
    static double unscaledTime() { return Engine::current().unscaledTime(); }
    static float unscaledDeltaTime() { return Engine::current().unscaledDeltaTime(); }
    static double realtimeSinceStartup() { return Engine::current().realtimeSinceStartup(); }
    static float fixedDeltaTime() { return Engine::current().fixedDeltaTime(); }
    static void SetFixedDeltaTime(float dt) { Engine::current().SetFixedDeltaTime(dt); }
    static float timeScale() { return Engine::current().timeScale(); }
    static void SetTimeScale(float s) { Engine::current().SetTimeScale(s); }
    static long long frameCount() { return Engine::current().frameCount(); }
};

// Convenience for game code.
inline GameObject* Instantiate(const Template& t, const Vec3& p, const Quat& r, Transform* parent = nullptr) {
    return Engine::current().Instantiate(t, p, r, parent);
}
inline void Destroy(GameObject* obj, float delay = 0.0f) { Engine::current().Destroy(obj, delay); }
inline void Destroy(Component* c, float delay = 0.0f) { Engine::current().Destroy(c, delay); }

}  // namespace engine
