/*
 * Checks every frame until saving fails and a warning text exists; told_ is set only when the
 * message goes out, so a missing text delays it rather than losing it.
 */
#include "src/frontend/SaveWarning.h"

#include "engine/storage/Prefs.h"
#include "src/frontend/WarningText.h"

namespace salon {

void SaveWarning::Update() {
    if (told_ || !engine::Prefs::savingFails() || !WarningText::warning) return;
    told_ = true;
    WarningText::warning->ShowWarning(kMessage, kDuration);
}

void SaveWarning::ResetForTests() { told_ = false; }

}  // namespace salon
