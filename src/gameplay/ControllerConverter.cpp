/*
 * Switches play between walking with a picked-up tool and working with its barber-mode
 * counterpart. Shift finds the held tool, TakeInHand looks up the counterpart in `instruments` and
 * assigns it to a hand, and ShiftToBarber or ShiftToWalking swaps the rigs and panels. Two
 * references must not be confused: tempIns is the tool carried while walking and supplies the
 * index, while curInstrument is the barber-mode tool now shown. Which hand is in use is read from
 * whether LeftTarget is set.
 */
#include "src/gameplay/ControllerConverter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "src/common/Panels.h"
#include "src/gameplay/Customer.h"
#include "src/hair/CameraMovement.h"
#include "src/hair/Instrument.h"
#include "src/hair/InstrumentController.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/DummyHands.h"
#include "src/interaction/Pickable.h"

namespace salon {

namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool shown, const char* field) {
    SetPanel(obj, shown, "ControllerConverter", field);
}

}  // namespace

void ControllerConverter::Start() {
    if (instrumentController) cameraMovement = instrumentController->gameObject().GetComponent<CameraMovement>();
    if (!cameraMovement)
        engine::Log::Warning("ControllerConverter: the barber controller has no orbit camera beside it");
}

Instrument* ControllerConverter::HeldTool(const Pickable* held) {
    return held ? held->gameObject().GetComponent<Instrument>() : nullptr;
}

bool ControllerConverter::HoldsTool() const {
    const ChefController* hands = handsController.get();
    if (!hands) return false;
    return HeldTool(hands->curPicked.get()) || HeldTool(hands->leftCurPicked.get());
}

// The rig is the parent of the hands object, so switching it off takes along whatever else hangs
// under that parent. Hands without a parent are their own rig.
engine::GameObject* ControllerConverter::WalkingRig() const {
    ChefController* hands = handsController.get();
    if (!hands) return nullptr;
    engine::Transform* parent = hands->transform().parent();
    return parent ? &parent->gameObject() : &hands->gameObject();
}

void ControllerConverter::SetMode(ControllerModes mode) {
    // Switching hands runs ShiftToBarber while already in barber mode; this return keeps that from
    // tracing a mode change.
    if (curControllerMode == mode) return;
    curControllerMode = mode;
    engine::Trace::Emit("mode",
                        engine::JsonObject().Str("mode", mode == ControllerModes::BarberMode ? "barber" : "walking"));
}

// Entries are checked before anything is assigned, so a failed call leaves the hands and
// curInstrument as they were and Shift does not change mode for it. Both dummyHandController and
// instrumentController must be set.
bool ControllerConverter::TakeInHand(int index, bool leftHand) {
    if (index < 0 || index >= static_cast<int>(instruments.size()) || !instruments[static_cast<size_t>(index)]) {
        engine::Log::Warning("ControllerConverter: no barber-mode tool at entry " + std::to_string(index) + " of " +
                             std::to_string(instruments.size()) + "; the " + (leftHand ? "left" : "right") +
                             " hand stays empty");
        return false;
    }
    Instrument& ins = *instruments[static_cast<size_t>(index)];
    if (leftHand) {
        dummyHandController->LeftTarget = ins.IKTarget;
    } else {
        dummyHandController->RightTarget = ins.IKTarget;
    }
    if (cameraMovement) cameraMovement->target = target;
    instrumentController->gameObject().SetActive(true);
    if (leftHand) dummyHandController->SetLeftHandPose(ins.HoldPoseIndex);
    else dummyHandController->SetRightHandPose(ins.HoldPoseIndex);
    curInstrument = &ins;
    return true;
}

void ControllerConverter::Shift() {
    if (Particles) Particles->SetActive(false);
    if (curControllerMode == ControllerModes::HandsControlMode) {
        ChefController& hands = *handsController;
        if (Instrument* right = HeldTool(hands.curPicked.get())) {
            tempIns = right;
            // Each tool owns two neighbouring entries, the right-hand version at its index and the
            // left-hand version one after it. A tool with index 4 uses entry 4 here and entry 5
            // when held in the left hand.
            if (TakeInHand(right->shiftControllerIndex, false)) ShiftToBarber();
        }
        if (Instrument* left = HeldTool(hands.leftCurPicked.get())) {
            tempIns = left;
            if (TakeInHand(left->shiftControllerIndex + 1, true)) ShiftToBarber();
        }
        if (Customer* customer = curCustomer.get()) {
            customer->ShowProgressOnBar();
        } else {
            // A chair nobody has sat in yet: cutting still works, there is
            // just no haircut whose progress could be shown.
            engine::Log::Warning(
                "ControllerConverter: the chair entered last has no customer; barber mode runs "
                "without a progress display");
        }
        return;
    }
    ShiftToWalking();
}

// Also serves as the way back from barber mode in Shift. curInstrument is hidden but stays
// referenced until TakeInHand assigns another.
void ControllerConverter::ShiftToWalking() {
    if (curInstrument) curInstrument->gameObject().SetActive(false);
    if (engine::GameObject* rig = WalkingRig()) rig->SetActive(true);
    if (instrumentController) instrumentController->gameObject().SetActive(false);
    if (DummyHands* barberHands = dummyHandController.get()) {
        barberHands->RightTarget = nullptr;
        // TakeInHand sets one target and does not clear the other, so a leftover LeftTarget would
        // make SwitchHands take a right-hand tool for a left-hand one.
        barberHands->LeftTarget = nullptr;
    }
    Show(FPSControlPenal, true, "FPSControlPenal");
    Show(BarberControlPenal, false, "BarberControlPenal");
    Show(SwitchHandBtn, false, "SwitchHandBtn");
    SetMode(ControllerModes::HandsControlMode);
    if (Customer* customer = curCustomer.get()) customer->showProgress = false;
}

// Callers set curInstrument first, since that is the tool shown here. SwitchHands relies on this
// to bring up the tool for the other hand.
void ControllerConverter::ShiftToBarber() {
    if (curInstrument) curInstrument->gameObject().SetActive(true);
    if (engine::GameObject* rig = WalkingRig()) rig->SetActive(false);
    Show(FPSControlPenal, false, "FPSControlPenal");
    Show(BarberControlPenal, true, "BarberControlPenal");
    Show(SwitchHandBtn, true, "SwitchHandBtn");
    SetMode(ControllerModes::BarberMode);
}

void ControllerConverter::SwitchHands() {
    Instrument* held = tempIns.get();
    if (!held) {
        engine::Log::Warning("ControllerConverter: SwitchHands with no tool taken into barber mode; nothing moves");
        return;
    }
    // The index comes from the walking tool, which stays the same however often the hands switch,
    // so k remains the base of the pair.
    const int k = held->shiftControllerIndex;
    // For k = 2, a tool in the left hand switches to entry 2 and one in the right hand to entry 3.
    const int other = dummyHandController->LeftTarget ? k : k + 1;
    if (other < 0 || other >= static_cast<int>(instruments.size()) || !instruments[static_cast<size_t>(other)]) {
        engine::Log::Warning("ControllerConverter: no barber-mode tool at entry " + std::to_string(other) +
                             " to switch hands to");
        return;
    }
    Instrument& next = *instruments[static_cast<size_t>(other)];
    // The branch must test the same condition that chose the entry above, before either target is
    // changed.
    if (!dummyHandController->LeftTarget) {
        dummyHandController->LeftTarget = next.IKTarget;
        dummyHandController->SetLeftHandPose(next.HoldPoseIndex);
        if (curInstrument) curInstrument->gameObject().SetActive(false);
        dummyHandController->RightTarget = nullptr;
    } else {
        dummyHandController->RightTarget = next.IKTarget;
        dummyHandController->SetRightHandPose(next.HoldPoseIndex);
        if (curInstrument) curInstrument->gameObject().SetActive(false);
        dummyHandController->LeftTarget = nullptr;
    }
    // Replaced only after the old tool was hidden; doing it earlier would hide the new tool and
    // leave the old one showing.
    curInstrument = &next;
    ShiftToBarber();
}

}  // namespace salon
