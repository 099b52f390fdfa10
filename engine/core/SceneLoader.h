#pragma once
// The scenes of the game, by name in build order, and the loading of one:
// a load asked for during a frame happens at its end, after the deferred
// destroys. A scene may name the work its load does before its objects are
// made (making meshes, sounds, pictures): an asynchronous load does one
// step of it at the end of each frame and reports the share done as its
// progress, and may be held back until the game allows the switch; a
// direct load does it all at once. Switching destroys every object not
// kept on load, then builds the new scene.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// Progress of an asynchronous load, shared with the game that asked for it:
// the share of the preparation done, up to 0.9 until the scene is built,
// then 1 with isDone.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

// One piece of the work a scene's load does before the scene is built. Its
// share of the progress is its weight against the others'.
struct LoadStep {
    std::string name;
    float weight = 1.0f;
    std::function<void()> run;
};
using LoadSteps = std::function<std::vector<LoadStep>()>;

class SceneLoader {
public:
    // Progress an asynchronous load reports while it waits to switch.
    static constexpr float kReadyProgress = 0.9f;

    explicit SceneLoader(Engine& engine) : engine_(engine) {}
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Adds a scene at the next build index, or replaces the builder of a
    // scene of that name. `prepare`, when given, lists the steps its load
    // takes before `builder` runs; it is asked afresh at every load.
    void Register(std::string name, std::function<void(Engine&)> builder, LoadSteps prepare = {});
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
        LoadSteps prepare;
    };

    // Asks the pending scene for its steps, once per load.
    void TakeSteps();
    void RunStep(size_t index);
    void Switch();

    Engine& engine_;
    std::vector<Entry> entries_;
    std::string active_;
    int pending_ = -1;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    std::vector<LoadStep> steps_;
    bool stepsTaken_ = false;
    size_t nextStep_ = 0;
    float weightDone_ = 0, weightTotal_ = 0;
};

}  // namespace engine
