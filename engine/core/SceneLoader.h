#pragma once
// The scenes of the game, by name in build order, and the loading of one:
// a load asked for during a frame happens at its end, after the deferred
// destroys; an asynchronous load reports progress over a few frames first
// and may be held back until the game allows the switch. Switching destroys
// every object not kept on load, then builds the new scene.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// Progress of an asynchronous load, shared with the game that asked for it.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneLoader {
public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Adds a scene at the next build index, or replaces the builder of a
    // scene of that name.
    void Register(std::string name, std::function<void(Engine&)> builder);
    bool Has(std::string_view name) const { return IndexOf(name) >= 0; }
    int IndexOf(std::string_view name) const;  // -1 when unknown
    // Name of the scene at a build index (empty when out of range).
    std::string NameAt(int buildIndex) const;
    int count() const { return static_cast<int>(entries_.size()); }

    // Loads at the end of this frame; false (and a log line) for an unknown
    // scene. A later request replaces an earlier one of the same frame.
    bool Load(std::string_view name);
    bool Load(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadAsync(int buildIndex);
    // Loads at once (start of the run, tests).
    bool LoadNow(std::string_view name);

    const std::string& activeName() const { return active_; }
    int activeIndex() const { return IndexOf(active_); }

    // End of the frame: switches scenes when a load is due.
    void ProcessPending();

private:
    struct Entry {
        std::string name;
        std::function<void(Engine&)> builder;
    };

    Engine& engine_;
    std::vector<Entry> entries_;
    std::string active_;
    int pending_ = -1;
    std::shared_ptr<AsyncOperation> pendingAsync_;
};

}  // namespace engine
