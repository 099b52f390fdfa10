#pragma once
// Hands touches to the hair tools in barber mode: a touch that begins on a
// tool grabs it, any other touch turns the orbit camera.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "src/hair/Instrument.h"

namespace salon {

class CameraMovement;

class InstrumentController : public engine::Component {
public:
    std::vector<engine::Ref<Instrument>> AllIntruments;
    engine::Ref<Instrument> curInstrument;
    uint32_t mask = engine::LayerMask::kEverything;
    engine::RaycastHit info;
    engine::Ref<engine::GameObject> CameraInput;
    engine::Ref<CameraMovement> camController;
    engine::Ref<engine::Text> objectName;
    engine::Touch mainTouch;
    int touchId = 0;

    void Update() override;

private:
    void SetCameraEnabled(bool enabled);
    void SetObjectName(const std::string& name);
};

}  // namespace salon
