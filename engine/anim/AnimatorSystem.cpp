/*
 * Keeps handles to the registered directors, clip animations and animators, and steps them once
 * per animation pass. Directors go first, then clip animations, then animator states, with IK
 * last, so each stage works on what the earlier ones left in that frame.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/EngineInternal.h"

namespace engine {

Engine& AnimatorSystem::engine() const { return engine_ ? *engine_ : Engine::current(); }

void AnimatorSystem::Register(Animator& a) { animators_.emplace_back(&a); }
void AnimatorSystem::Register(Animation& a) { animations_.emplace_back(&a); }
void AnimatorSystem::Register(PlayableDirector& d) { directors_.emplace_back(&d); }

namespace {

// Runs `fn` on every live, active entry. By index and by handle: a callback
// may register new entries (they run from the next frame) or destroy old ones.
template <class T, class Fn>
void ForEachLive(std::vector<Ref<T>>& list, Fn&& fn) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // The handle is copied because a callback that registers an entry can reallocate the list.
        Ref<T> r = list[i];
        T* t = r.get();
        if (t && t->isActiveAndEnabled() && !t->engineState().destroyPending) fn(*t);
    }
    // Removal waits until the loop is done so that indices stay valid; inactive entries stay
    // listed and run again once enabled.
    std::erase_if(list, [](const Ref<T>& r) { return r == nullptr; });
}

}  // namespace

void AnimatorSystem::AnimationPass() {
    Engine& e = engine();
    const float dt = e.deltaTime();
    const float realDt = e.unscaledDeltaTime();
    ForEachLive(directors_, [&](PlayableDirector& d) {
        EngineInternal::Guard(e, &d, "PlayableDirector", [&] { d.Advance(d.unscaledTime ? realDt : dt); });
    });
    ForEachLive(animations_, [&](Animation& a) { EngineInternal::Guard(e, &a, "Animation", [&] { a.Advance(dt); }); });
    ForEachLive(animators_, [&](Animator& a) {
        EngineInternal::Guard(e, &a, "Animator", [&] { a.UpdateStates(a.unscaledTime ? realDt : dt); });
    });
    // A second walk, so that the animators' states are updated before the first IK pass starts.
    ForEachLive(animators_, [&](Animator& a) { EngineInternal::Guard(e, &a, "Animator IK", [&] { a.RunIKPass(); }); });
}

void AnimatorSystem::Shutdown() {
    animators_.clear();
    animations_.clear();
    directors_.clear();
}

}  // namespace engine
