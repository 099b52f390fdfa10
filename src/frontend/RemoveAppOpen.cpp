/*
 * Hooks the object's button at start; without a button it logs a warning and does nothing more.
 */
#include "src/frontend/RemoveAppOpen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "src/common/AdService.h"

namespace salon {

void RemoveAppOpen::Start() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("RemoveAppOpen: '" + gameObject().name() + "' has no button to listen to");
        return;
    }
    // The service is looked up at each press, so one that appears after Start is still told.
    button->onClick.AddListener([] {
        if (AdService* ads = AdService::Current()) ads->AdShown = true;
    });
}

}  // namespace salon
