/*
 * Raises a flag while the liquid surface touches the trigger; LiquidCarrier waits for it before a
 * stream, and other colliders are ignored.
 */
#include "src/kitchen/Lid.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/common/Tags.h"

namespace salon {

void Lid::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(Tags::LiquidSurface)) OverFlow = true;
}

void Lid::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(Tags::LiquidSurface)) OverFlow = false;
}

}  // namespace salon
