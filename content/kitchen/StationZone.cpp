/*
 * Counts player-tagged colliders in and out, so a player with several stays inside until the last
 * one leaves; the count never drops below zero.
 */
#include "content/kitchen/StationZone.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/common/Tags.h"

namespace salon::content {

void StationZone::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(Tags::Player)) ++inside_;
}

void StationZone::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(Tags::Player) && inside_ > 0) --inside_;
}

}  // namespace salon::content
