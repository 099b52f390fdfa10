/*
 * Forwards the engine's frame and shutdown calls to the static Prefs store.
 */
#include "engine/storage/PrefsService.h"

#include "engine/storage/Prefs.h"

namespace engine {

void PrefsService::Tick() { Prefs::Tick(engine_.unscaledDeltaTime()); }

void PrefsService::Shutdown() { Prefs::Close(); }

}  // namespace engine
