/*
 * Keeps the registered scenes and carries one pending load from request to switch. Load and
 * LoadAsync only record the request; ProcessPending later collects the scene's steps, runs them
 * and calls Switch, which unloads the old scene and builds the new one. Whether pendingAsync_ is
 * set decides between one step per call and all steps at once.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

void SceneLoader::Register(std::string name, std::function<void(Engine&)> builder, LoadSteps prepare) {
    for (auto& s : entries_)
        if (s.name == name) {
            // A known name keeps its build index; only its callbacks change.
            s.builder = std::move(builder);
            s.prepare = std::move(prepare);
            return;
        }
    entries_.push_back({std::move(name), std::move(builder), std::move(prepare)});
}

std::string SceneLoader::NameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= count()) return {};
    return entries_[buildIndex].name;
}

int SceneLoader::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneLoader::Load(std::string_view name) {
    int idx = IndexOf(name);
    if (idx < 0) {
        Log::Error("unknown scene '" + std::string(name) + "'");
        return false;
    }
    return Load(idx);
}

bool SceneLoader::Load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= count()) {
        Log::Error("unknown scene index " + std::to_string(buildIndex));
        return false;
    }
    // A new request drops all progress of the one before it. Whoever holds the replaced operation
    // keeps the object, but it no longer advances.
    pending_ = buildIndex;
    pendingAsync_.reset();
    steps_.clear();
    stepsTaken_ = false;
    nextStep_ = 0;
    weightDone_ = weightTotal_ = 0;
    return true;
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadAsync(std::string_view name) {
    int idx = IndexOf(name);
    if (idx < 0) {
        Log::Error("unknown scene '" + std::string(name) + "'");
        return nullptr;
    }
    return LoadAsync(idx);
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadAsync(int buildIndex) {
    if (!Load(buildIndex)) return nullptr;
    // Made after Load, which clears pendingAsync_.
    pendingAsync_ = std::make_shared<AsyncOperation>();
    return pendingAsync_;
}

void SceneLoader::TakeSteps() {
    if (stepsTaken_) return;
    stepsTaken_ = true;
    // The list is a copy: a step may register scenes.
    LoadSteps prepare = entries_[static_cast<size_t>(pending_)].prepare;
    if (prepare) steps_ = prepare();
    // Negative weights count as zero here and in RunStep, so the done and total sums agree once
    // all steps have run.
    for (const LoadStep& s : steps_) weightTotal_ += std::max(0.0f, s.weight);
}

void SceneLoader::RunStep(size_t index) {
    const LoadStep& s = steps_[index];
    if (s.run) {
        try {
            s.run();
        } catch (const MissingReference& e) {
            Log::Error("loading scene '" + entries_[static_cast<size_t>(pending_)].name + "': step '" + s.name +
                       "' failed: " + e.what());
        }
    }
    // A step that failed or has nothing to run still adds its weight, so progress reaches the
    // ready mark.
    weightDone_ += std::max(0.0f, s.weight);
}

void SceneLoader::ProcessPending() {
    if (pending_ < 0) return;
    TakeSteps();
    if (pendingAsync_) {
        // One step a frame, so the game sees each share land and can draw it.
        if (nextStep_ < steps_.size()) {
            RunStep(nextStep_++);
            // With weights 1 and 3, progress is 0.9 * 0.25 = 0.225 after the first step and 0.9
            // after the second; the switch comes on a later call. If all weights are zero, the
            // share is 1 from the first step.
            const float share = weightTotal_ > 0 ? weightDone_ / weightTotal_ : 1.0f;
            pendingAsync_->progress = std::min(kReadyProgress, kReadyProgress * share);
            return;
        }
        pendingAsync_->progress = kReadyProgress;
        // The load stays pending, so the flag is looked at again on the next call.
        if (!pendingAsync_->allowSceneActivation) return;
    } else {
        while (nextStep_ < steps_.size()) RunStep(nextStep_++);
    }
    Switch();
}

void SceneLoader::Switch() {
    // The request is moved into locals and cleared before any scene code runs, so a load that the
    // builder asks for stays pending for the next ProcessPending.
    int idx = std::exchange(pending_, -1);
    auto op = std::move(pendingAsync_);
    pendingAsync_.reset();
    steps_.clear();
    stepsTaken_ = false;
    nextStep_ = 0;
    engine_.UnloadScene();
    active_ = entries_[static_cast<size_t>(idx)].name;
    Trace::Emit("scene", JsonObject().Str("name", active_));
    // A builder may register scenes; call a copy, not the entry.
    auto builder = entries_[static_cast<size_t>(idx)].builder;
    engine_.Build([&] { builder(engine_); });
    if (op) {
        // Set after Build returns, so a holder that sees isDone knows the builder has been run.
        op->progress = 1.0f;
        op->isDone = true;
    }
}

bool SceneLoader::LoadNow(std::string_view name) {
    if (!Load(name)) return false;
    pendingAsync_.reset();
    ProcessPending();
    return true;
}

}  // namespace engine
