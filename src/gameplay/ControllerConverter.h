#pragma once
// The switch between the two ways of acting: walking with the two hands, and
// barber mode, where the walking rig is hidden, the held tool's barber-mode
// twin appears in the barber hands and the orbit camera circles the seated
// customer's head. One per scene, shared by every chair.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/common/ControllerModes.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace salon {

class CameraMovement;
class ChefController;
class Customer;
class DummyHands;
class Instrument;
class InstrumentController;
class Pickable;

class ControllerConverter : public engine::Component {
public:
    using ControllerModes = salon::ControllerModes;

    ControllerModes curControllerMode = ControllerModes::HandsControlMode;
    // In pairs: entry k is a tool's right-hand version, entry k + 1 its left.
    std::vector<engine::Ref<Instrument>> instruments;
    engine::Ref<Instrument> curInstrument;
    engine::Ref<ChefController> handsController;
    engine::Ref<DummyHands> dummyHandController;
    engine::Ref<InstrumentController> instrumentController;
    engine::Ref<engine::GameObject> ConversionBtn;
    engine::Ref<engine::GameObject> Particles;
    engine::Ref<engine::GameObject> FPSControlPenal, BarberControlPenal;
    engine::Ref<engine::GameObject> SwitchHandBtn;
    bool triggered = false;
    engine::Ref<engine::Transform> target;
    engine::Ref<Customer> curCustomer;

private:
    engine::Ref<CameraMovement> cameraMovement;
    engine::Ref<Instrument> tempIns;

public:
    // The convert button: walking to barber mode and back.
    void Shift();
    // The switch-hand button: the barber-mode tool moves to the other hand.
    void SwitchHands();

    // The hair tool a walking hand holds, or null.
    static Instrument* HeldTool(const Pickable* held);
    // Whether either walking hand holds a hair tool.
    bool HoldsTool() const;

    void Start() override;

private:
    void ShiftToBarber();
    void ShiftToWalking();
    // Puts the barber-mode twin at `index` into one hand; false when the
    // scene's tool list has no such entry.
    bool TakeInHand(int index, bool leftHand);
    engine::GameObject* WalkingRig() const;
    void SetMode(ControllerModes mode);
};

}  // namespace salon
