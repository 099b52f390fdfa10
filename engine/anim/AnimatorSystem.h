#pragma once
// The animation service. In the frame's animation pass (after Update and the
// timed sequences, before LateUpdate) it advances cut-scenes, legacy clip
// animations and animators in scaled time, then runs each animator's IK pass
// and applies its goals to the bound bones.

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Animator;
class Animation;
class PlayableDirector;

class AnimatorSystem final : public Subsystem {
public:
    AnimatorSystem() = default;
    explicit AnimatorSystem(Engine& engine) : engine_(&engine) {}

    // The engine's animator system, or null (logged once) when none is installed.
    static AnimatorSystem* Of(Engine& engine) { return engine.Service<AnimatorSystem>(); }

    void Register(Animator& a);
    void Register(Animation& a);
    void Register(PlayableDirector& d);

    void AnimationPass() override;
    void Shutdown() override;

private:
    Engine& engine() const;
    Engine* engine_ = nullptr;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<PlayableDirector>> directors_;
};

}  // namespace engine
