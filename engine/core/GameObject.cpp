/*
 * Keeps the process-wide tables of tag and layer names and carries out the state changes of a game
 * object. An object stores its tag as an index into a growing list and its layer as a slot of a
 * fixed array of 32. Changes to name, active state and components are passed on through
 * EngineInternal only while engine_ is set; before that they just alter the object. A bad tag or
 * layer is logged and leaves the object as it was.
 */
#include "engine/core/GameObject.h"

#include <array>
#include <cxxabi.h>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"

namespace engine {

[[noreturn]] void ThrowMissingReference(const char* typeName) {
    throw MissingReference(std::string("reference to a missing ") + typeName);
}

// Results are cached by pointer, not by text, so a pointer must go on naming the same type for the
// whole run. Map nodes stay put, which keeps the returned c_str valid as the cache grows.
// "engine::Transform" comes out as "Transform", while a name with '<' keeps its namespaces, since
// its last "::" may lie inside the template arguments.
const char* DemangledName(const char* mangled) {
    static std::map<const char*, std::string> cache;
    auto it = cache.find(mangled);
    if (it != cache.end()) return it->second.c_str();
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : mangled;
    std::free(d);
    // Drop namespaces for shorter log lines.
    if (auto p = name.rfind("::"); p != std::string::npos && name.find('<') == std::string::npos)
        name = name.substr(p + 2);
    return cache.emplace(mangled, std::move(name)).first->second.c_str();
}

void ReportListenerFailure(const char* what) { Log::Error(std::string("event listener skipped: ") + what); }

// ----- tags and layers

namespace {
struct TagTable {
    std::vector<std::string> names{"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                   "MainCamera", "Player",  "GameController"};
    std::set<std::string, std::less<>> reportedUnknown;
};
TagTable& TagsState() {
    static TagTable t;
    return t;
}
struct LayerTable {
    std::array<std::string, 32> names{};
    LayerTable() {
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
    }
};
LayerTable& LayersState() {
    static LayerTable t;
    return t;
}
}  // namespace

// A known tag gives back its id; a new one goes at the end, so ids given out earlier keep their
// meaning. The first tag added to the seven built in gets id 7.
int Tags::Register(std::string_view tag) {
    int id = Find(tag);
    if (id >= 0) return id;
    TagsState().names.emplace_back(tag);
    return static_cast<int>(TagsState().names.size()) - 1;
}

int Tags::Find(std::string_view tag) {
    const auto& n = TagsState().names;
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == tag) return static_cast<int>(i);
    return -1;
}

// An id out of range reads as "Untagged". The reference points into the vector, so it must not be
// held across a Register that adds a tag.
const std::string& Tags::Name(int id) {
    const auto& n = TagsState().names;
    return id >= 0 && static_cast<size_t>(id) < n.size() ? n[id] : n[0];
}

void LayerMask::Register(int layer, std::string_view name) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer index out of range: " + std::to_string(layer));
        return;
    }
    LayersState().names[layer] = std::string(name);
}

// Unnamed slots are skipped, so an empty name finds nothing; if two layers share a name, the lower
// index wins.
int LayerMask::NameToLayer(std::string_view name) {
    const auto& n = LayersState().names;
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string empty;
    return layer >= 0 && layer < 32 ? LayersState().names[layer] : empty;
}

// Sets one bit per known layer and drops unknown names: "Water" and "UI" give 1 << 4 | 1 << 5 =
// 48.
uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

// ----- game objects

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    // Unname runs while name_ still holds the old name, because the engine keeps objects by name
    // (see nameSlot_).
    if (engine_) EngineInternal::Unname(*engine_, *this);
    name_ = std::move(name);
    if (engine_) EngineInternal::Name(*engine_, *this);
}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string_view tag) {
    int id = Tags::Find(tag);
    if (id < 0) {
        auto& reported = TagsState().reportedUnknown;
        if (reported.find(tag) == reported.end()) {
            reported.emplace(tag);
            Log::Error("tag '" + std::string(tag) + "' is not defined (object '" + name_ + "')");
        }
        return;
    }
    tag_ = id;
}

bool GameObject::CompareTag(std::string_view tag) const { return Tags::Name(tag_) == tag; }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer index out of range on '" + name_ + "': " + std::to_string(layer));
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

// Without an engine only activeSelf_ changes; activeInHierarchy_ is left for the engine to set.
void GameObject::RefreshActiveInHierarchy() {
    if (!engine_) return;
    EngineInternal::ActiveChanged(*engine_, *this);
}

// Fills in the owner, callback mask and class before the engine is told, so ComponentAttached gets
// a complete component that is already in components_. raw is taken first because c is empty after
// the move.
void GameObject::Attach(std::unique_ptr<Component> c, uint32_t callbacks, uint32_t componentClass) {
    c->gameObject_ = this;
    c->state_.callbacks = callbacks;
    c->class_ = componentClass;
    if (callbacks & kCbTrigger) ++triggerReceivers_;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (engine_) EngineInternal::ComponentAttached(*engine_, *raw);
}

// Compares addresses; a component of another object gives components().size(), which is not a
// valid index.
size_t GameObject::IndexOf(const Component& c) const {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == &c) return i;
    return components_.size();
}

}  // namespace engine
