/*
 * Marks its object in Awake so that scene loads leave it standing.
 */
#include "src/frontend/DummyBannerDontDestroy.h"

#include "engine/core/Engine.h"

namespace salon {

void DummyBannerDontDestroy::Awake() { engine::Engine::current().DontDestroyOnLoad(&gameObject()); }

}  // namespace salon
