/*
 * Keeps the canvas registered with the engine's UI system while it is enabled, and works out its
 * pixel scale.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {
// Only ever counts up, so a later canvas has the larger serial.
uint64_t g_nextCanvas = 1;
}

Canvas::Canvas() : serial_(g_nextCanvas++) {}

float Canvas::scaleFactor() const {
    if (const auto* s = gameObject().GetComponent<CanvasScaler>(); s && s->enabled())
        return s->ComputeScaleFactor(Screen::width(), Screen::height());
    return 1.0f;
}

void Canvas::OnEnable() {
    if (auto* ui = UISystem::Of(gameObject().engine())) ui->Register(this);
}

void Canvas::OnDisable() {
    if (auto* ui = gameObject().engine().Get<UISystem>()) ui->Unregister(this);
}

}  // namespace engine
