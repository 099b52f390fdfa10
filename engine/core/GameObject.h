#pragma once
// Game objects: named, tagged, layered nodes of the scene that own their
// components. Every object has a Transform as its first component.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

// Registered tags. "Untagged" always exists; setting an unknown tag is an
// error, logged once per tag, that leaves the tag unchanged.
class Tags {
public:
    static int Register(std::string_view tag);
    static int Find(std::string_view tag);  // -1 when unknown
    static const std::string& Name(int id);
};

// Named layers 0..31. The engine's built-in ones are registered at start.
class LayerMask {
public:
    static void Register(int layer, std::string_view name);
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static const std::string& LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t kEverything = 0xffffffffu;
};

class GameObject final : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name);

    const std::string& tag() const { return Tags::Name(tag_); }
    int tagId() const { return tag_; }
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const;

    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }

    // Kept when another scene loads.
    bool keepOnLoad() const { return keepOnLoad_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), CallbackMaskOf<T>(), detail::ComponentClassOf<T>());
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->engineState().destroyPending) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->engineState().destroyPending) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether any of its components has a trigger callback (destroyed ones
    // count until they are gone).
    bool hasTriggerReceivers() const { return triggerReceivers_ > 0; }
    // The place of one of its components in components().
    size_t IndexOf(const Component& c) const;
    Engine& engine() const { return *engine_; }

private:
    friend class Engine;
    friend class Scheduler;
    friend class SequenceRunner;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> c, uint32_t callbacks, uint32_t componentClass);
    void RefreshActiveInHierarchy();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->engineState().destroyPending) out.push_back(t);
        for (Transform* child : transform_->children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    int tag_ = 0;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once the engine activates it
    bool keepOnLoad_ = false;
    bool destroyPending_ = false;
    bool activated_ = false;  // has been active at least once
    bool building_ = false;   // created inside a scene or template build
    Engine* engine_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t engineIndex_ = 0;
    size_t nameSlot_ = 0;  // its place among the engine's objects of its name
    // Sequences and scheduled calls on this object's components, so that
    // deactivating or destroying an object without any skips the search.
    int sequenceCount = 0;
    int scheduledCount = 0;
    int triggerReceivers_ = 0;  // components with kCbTrigger in components_
};

}  // namespace engine
