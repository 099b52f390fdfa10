#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

void SceneLoader::Register(std::string name, std::function<void(Engine&)> builder) {
    for (auto& s : entries_)
        if (s.name == name) {
            s.builder = std::move(builder);
            return;
        }
    entries_.push_back({std::move(name), std::move(builder)});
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
    pending_ = buildIndex;
    pendingAsync_.reset();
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
    pendingAsync_ = std::make_shared<AsyncOperation>();
    return pendingAsync_;
}

void SceneLoader::ProcessPending() {
    if (pending_ < 0) return;
    if (pendingAsync_) {
        // Report progress over a few frames before the switch, as a loader bar expects.
        if (pendingAsync_->progress < 0.9f - 1e-4f) {
            pendingAsync_->progress = std::min(0.9f, pendingAsync_->progress + 0.3f);
            return;
        }
        if (!pendingAsync_->allowSceneActivation) return;
    }
    int idx = std::exchange(pending_, -1);
    auto op = std::move(pendingAsync_);
    pendingAsync_.reset();
    engine_.UnloadScene();
    active_ = entries_[idx].name;
    Trace::Emit("scene", JsonObject().Str("name", active_));
    // A builder may register scenes; call a copy, not the entry.
    auto builder = entries_[idx].builder;
    engine_.Build([&] { builder(engine_); });
    if (op) {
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
