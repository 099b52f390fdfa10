/*
 * Runs the marker's action on each matching entry, while the trace line is held to entries made
 * before the flag is set.
 */
#include "src/gameplay/OnTriggerEnterAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"

namespace salon {

void OnTriggerEnterAction::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tag)) return;
    // Handlers run before the flag is set, so on the first entry they still read it as false.
    Action.Invoke();
    if (!triggerOnce) engine::Trace::Emit("marker", engine::JsonObject().Str("name", gameObject().name()));
    triggerOnce = true;
}

}  // namespace salon
