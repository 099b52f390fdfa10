#pragma once
// The display backend under the names the app uses: the renderer owns the
// window, the drawing and the desktop input.

#include "engine/backend/Renderer.h"

namespace engine {

using Backend = Renderer;
using BackendSettings = RendererSettings;

}  // namespace engine
