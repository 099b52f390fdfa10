#pragma once
// Components: behaviours attached to game objects, called by the engine
// according to the frame and lifecycle contract.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/EventList.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Engine;

// Which callbacks a component class overrides, found at compile time so the
// engine only calls what does something.
enum CallbackBits : uint32_t {
    kCbUpdate = 1u << 0,
    kCbFixedUpdate = 1u << 1,
    kCbLateUpdate = 1u << 2,
    kCbAnimatorIK = 1u << 3,
    kCbStart = 1u << 4,
    // Any of the trigger callbacks: the physics world skips objects that
    // have no component listening, which is most of a hairstyle's pieces.
    kCbTrigger = 1u << 5,
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    // The component's class name, for logs.
    const char* typeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lifecycle and frame callbacks. Override what the behaviour needs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Timed sequences run on this component's object.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();

    // Scheduled calls of a member, on scaled time.
    template <class T>
    void Invoke(void (T::*member)(), float delay, const char* name = "") {
        Schedule(
            MakeMemberKey(member), [t = static_cast<T*>(this), member] { (t->*member)(); }, delay, -1.0f, name);
    }
    template <class T>
    void InvokeRepeating(void (T::*member)(), float delay, float rate, const char* name = "") {
        Schedule(
            MakeMemberKey(member), [t = static_cast<T*>(this), member] { (t->*member)(); }, delay, rate, name);
    }
    template <class T>
    void CancelInvoke(void (T::*member)()) {
        CancelScheduled(&MakeMemberKey(member).front());
    }
    void CancelInvoke() { CancelScheduled(nullptr); }
    template <class T>
    bool IsInvoking(void (T::*member)()) const {
        return IsScheduled(&MakeMemberKey(member).front());
    }
    bool IsInvoking() const { return IsScheduled(nullptr); }

    // Internal state used by the engine.
    struct EngineState {
        uint32_t callbacks = 0;
        bool awoken = false;
        bool started = false;
        bool live = false;  // OnEnable ran and OnDisable has not
        bool pendingStart = false;
        bool destroyPending = false;
        int32_t slot[3] = {-1, -1, -1};  // index in each callback list
        int32_t classSlot = -1;          // index in the engine's list of its class
    };
    EngineState& engineState() { return state_; }
    // The number of the component's own class (see ComponentCast).
    uint32_t componentClass() const { return class_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    void Schedule(const MemberKey& key, std::function<void()> fn, float delay, float repeat, const char* name);
    void CancelScheduled(const unsigned char* key);
    bool IsScheduled(const unsigned char* key) const;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    EngineState state_;
    uint32_t class_ = UINT32_MAX;  // none: a component not added through AddComponent
};

namespace detail {
// Classes of components are numbered as their first instance is added.
uint32_t NextComponentClass();
template <class T>
uint32_t ComponentClassOf() {
    static const uint32_t number = NextComponentClass();
    return number;
}
inline constexpr uint32_t kCastTableSize = 1024;
}  // namespace detail

// The component as a T, or null when it is not one. Whether a class is a T
// is found once, by dynamic_cast, and kept in a table of T's indexed by the
// component's class: walks that look for a kind of component on every
// object of a tree each frame (the interface, GetComponent) read one byte
// per component instead of searching the class tree.
template <class T>
T* ComponentCast(Component* c) {
    static_assert(std::is_base_of_v<Component, T> || std::is_polymorphic_v<T>, "a component or an interface of one");
    if (!c) return nullptr;
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        const uint32_t cls = c->componentClass();
        if (cls >= detail::kCastTableSize) return dynamic_cast<T*>(c);
        // 0: not asked yet, 1: not a T, 2: a T. Racing writers write the same.
        static std::atomic<uint8_t> isA[detail::kCastTableSize];
        uint8_t answer = isA[cls].load(std::memory_order_relaxed);
        if (answer == 0) {
            answer = dynamic_cast<T*>(c) ? 2 : 1;
            isA[cls].store(answer, std::memory_order_relaxed);
        }
        return answer == 2 ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

template <class T>
constexpr uint32_t CallbackMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCbUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kCbFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kCbLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnAnimatorIK), void (Component::*)(int)>) m |= kCbAnimatorIK;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= kCbStart;
    using TriggerCallback = void (Component::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerCallback> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), TriggerCallback> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), TriggerCallback>)
        m |= kCbTrigger;
    return m;
}

}  // namespace engine
