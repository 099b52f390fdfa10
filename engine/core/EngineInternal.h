#pragma once
// The engine's side door, for the engine's own units only. Objects and
// components report their changes to their engine through it, components
// reach the engine's scheduled calls and sequences, and the services that
// call into components (interface events, triggers, animation) wrap each
// call in Guard, so a missing reference is logged and skipped the way the
// engine's own callbacks are. Game code never includes this header.

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class EngineInternal {
public:
    // A component was added to an object of the engine.
    static void ComponentAttached(Engine& e, Component& c) { e.OnComponentAttached(c); }
    static void SetComponentEnabled(Engine& e, Component& c, bool enabled) { e.SetComponentEnabled(c, enabled); }
    // The object's own active flag or its parent changed.
    static void ActiveChanged(Engine& e, GameObject& obj) { e.OnActiveChanged(obj); }
    // The object is about to take another name, and has taken it.
    static void Unname(Engine& e, GameObject& obj) { e.Unname(obj); }
    static void Name(Engine& e, GameObject& obj) { e.Name(obj); }
    // Hands the service that mirrors transforms (physics) those recorded as
    // moved since the last call (see Transform::Watch) and starts a new list.
    static void TakeMovedTransforms(Engine& e, std::vector<MovedTransform>& out) { e.TakeMovedTransforms(out); }

    static Scheduler& scheduler(Engine& e) { return *e.scheduler_; }
    static SequenceRunner& sequences(Engine& e) { return *e.sequences_; }

    // Runs fn as a callback of component c: a missing reference is logged
    // with the component and callback names and the rest of fn is skipped.
    template <class F>
    static void Guard(Engine& e, Component* c, const char* callback, F&& fn) {
        e.Guard(c, callback, std::forward<F>(fn));
    }
    // Logs a missing reference met in a callback, once per distinct line.
    static void ReportMissing(Engine& e, const Component* c, const char* callback, const char* what) {
        e.ReportMissing(c, callback, what);
    }
};

}  // namespace engine
