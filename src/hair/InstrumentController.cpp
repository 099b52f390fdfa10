/*
 * Turns a new touch into either a tool drag or camera movement. Update casts a ray from the touch:
 * a hit on an instrument switches the camera controller off and hands the touch to that tool,
 * whose own sequence then follows the finger. Anything else switches the controller on.
 */
#include "src/hair/InstrumentController.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "src/common/Tags.h"
#include "src/hair/CameraMovement.h"

namespace salon {

void InstrumentController::SetCameraEnabled(bool enabled) {
    if (camController) camController->SetEnabled(enabled);
}

void InstrumentController::SetObjectName(const std::string& name) {
    // The label is a debugging aid; a scene without it loses nothing. The
    // orbit camera may be absent too, in a scene that only shows the tools.
    if (objectName) objectName->text = name;
}

void InstrumentController::Update() {
    const int count = engine::Input::touchCount();
    if (count == 0) return;
    mainTouch = touchId >= 0 && touchId < count ? engine::Input::GetTouch(touchId) : engine::Input::GetTouch(0);
    touchId = mainTouch.fingerId;
    // Only the first frame of a touch chooses; later frames belong to the running drag or the
    // camera.
    if (mainTouch.phase != engine::TouchPhase::Began) return;

    engine::Camera* cam = engine::Camera::main();
    if (!cam) engine::ThrowMissingReference("Camera (main)");
    const engine::Ray ray = cam->ScreenPointToRay({mainTouch.position.x, mainTouch.position.y, 0.0f});
    info = {};
    auto* physics = engine::PhysicsWorld::Of(gameObject().engine());
    if (!physics || !physics->Raycast(ray, 50.0f, info, mask, false)) {
        SetCameraEnabled(true);
        SetObjectName("none");
        return;
    }
    engine::GameObject& hitObj = info.collider->gameObject();
    SetObjectName(hitObj.name());
    if (!hitObj.CompareTag(Tags::Instrument)) {
        SetCameraEnabled(true);
        return;
    }
    // The controller stays off after the finger lifts, until a new touch begins away from the
    // instruments.
    SetCameraEnabled(false);
    if (Instrument* found = hitObj.GetComponentInParent<Instrument>()) curInstrument = found;
    else engine::Log::Info("Instrument is not properly configured");
    if (!curInstrument) return;
    // Using holds from grab to lift, so a second touch cannot start another Drag on the same tool.
    // It is already false during the glide back, when the tool may be grabbed again.
    if (!curInstrument->Using) curInstrument->PickedWorking(mainTouch, mask);
}

}  // namespace salon
