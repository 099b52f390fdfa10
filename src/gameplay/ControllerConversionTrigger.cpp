/*
 * Connects a chair's trigger volume to the shared converter. When the player enters holding a
 * tool, the chair passes on its camera target and customer and shows the convert button; leaving
 * hides the button again.
 */
#include "src/gameplay/ControllerConversionTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "src/common/Panels.h"
#include "src/common/Tags.h"
#include "src/gameplay/ControllerConverter.h"

namespace salon {

void ControllerConversionTrigger::isSeatAvailable(bool value) {
    // Listeners that call isSeatAvailable() during the event still read the old value.
    if (value) OnSeatVacant.Invoke();
    else OnSeatTaken.Invoke();
    IsSeatAvailable = value;
}

void ControllerConversionTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::Player)) return;
    ControllerConverter* converter = controllerConvertor.get();
    if (!converter) {
        engine::Log::WarningOnce("ControllerConversionTrigger '" + gameObject().name() + "': no converter is set");
        return;
    }
    // Tested before anything is written, so arriving without a tool leaves the converter's earlier
    // chair and customer in place.
    if (!converter->HoldsTool()) return;
    converter->target = camTarget;
    SetPanel(converter->ConversionBtn, true, "ControllerConverter", "ConversionBtn");
    converter->triggered = true;
    if (converter->Particles) converter->Particles->SetActive(false);
    converter->curCustomer = curCustomer;
}

void ControllerConversionTrigger::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::Player)) return;
    ControllerConverter* converter = controllerConvertor.get();
    if (!converter) return;
    // The target and customer stay set on the converter after the exit.
    SetPanel(converter->ConversionBtn, false, "ControllerConverter", "ConversionBtn");
    if (converter->Particles) converter->Particles->SetActive(true);
}

}  // namespace salon
