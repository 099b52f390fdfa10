/*
 * Reapplies one fixed world rotation late each frame, and already at start.
 */
#include "content/kitchen/HangDown.h"

#include "engine/core/GameObject.h"

namespace salon::content {

void HangDown::Start() { LateUpdate(); }

void HangDown::LateUpdate() { transform().SetRotation(engine::Quat::Euler(worldEuler)); }

}  // namespace salon::content
