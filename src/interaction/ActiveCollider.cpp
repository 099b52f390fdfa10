/*
 * Looks up a collider once on waking and lets scene events switch it on or off.
 */
#include "src/interaction/ActiveCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace salon {

void ActiveCollider::Awake() { boxCollider = gameObject().GetComponentInChildren<engine::Collider>(true); }

void ActiveCollider::EnableCollider() {
    if (engine::Collider* c = boxCollider.get()) c->SetEnabled(true);
    else engine::Log::Warning("ActiveCollider on '" + gameObject().name() + "': no collider to switch");
}

// Without a collider this does nothing and stays quiet; only EnableCollider logs the lack.
void ActiveCollider::DisableCollider() {
    if (engine::Collider* c = boxCollider.get()) c->SetEnabled(false);
}

}  // namespace salon
