/*
 * Copies the source's position and rotation late each frame; an empty source changes nothing.
 */
#include "content/kitchen/CameraTwin.h"

#include "engine/core/GameObject.h"

namespace salon::content {

void CameraTwin::LateUpdate() {
    if (engine::Transform* s = source.get()) transform().SetPositionAndRotation(s->position(), s->rotation());
}

}  // namespace salon::content
