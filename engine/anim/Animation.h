#pragma once
// Legacy clip animation: a component holding clips by name and playing one at
// a time on its own object tree, in scaled time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimationState {
    std::string name;
    ClipPlayback playback;
    float length() const { return playback.clip ? playback.clip->length() : 0.0f; }
    float normalizedTime() const { return length() > 0.0f ? playback.time / length() : 0.0f; }
};

class Animation final : public Component {
public:
    // Authored settings: the default clip, played on enable when playAutomatically.
    AnimationClipPtr clip;
    bool playAutomatically = true;

    // Adds a clip under `name` (the clip's own name when empty), replacing one of the same name.
    void AddClip(AnimationClipPtr c, std::string name = "");
    void RemoveClip(std::string_view name);
    int GetClipCount() const;
    // The state of a named clip, or null.
    AnimationState* GetState(std::string_view name);

    // Plays the default clip; false when there is none.
    bool Play();
    // Plays a clip by name and stops the others; a clip already playing goes
    // on without rewinding. False (and a log line) for an unknown name.
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    void Rewind(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Poses the object at every playing clip's current time without moving on.
    void Sample();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Run by the animator system each frame.
    void Advance(float dt);

private:
    AnimationState* Find(std::string_view name);
    const AnimationState* Find(std::string_view name) const;
    void Compact();

    // Held by pointer: a clip's event may add or remove clips while it plays.
    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<std::unique_ptr<AnimationState>> removed_;
    bool advancing_ = false;
};

}  // namespace engine
