/*
 * Aims the camera at its target on each fixed step, then slides it sideways.
 */
#include "src/hair/ShaveCameraControl.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace salon {

void ShaveCameraControl::FixedUpdate() {
    transform().LookAt(*target);
    // Scaled by the step length: axis 0.5, xSpeed 10 and a 0.02 s step give 0.1.
    const float slide = engine::Input::GetAxis("TouchPad1") * properties.xSpeed * engine::Time::fixedDeltaTime();
    transform().Translate(engine::Vec3::right() * slide);
}

}  // namespace salon
