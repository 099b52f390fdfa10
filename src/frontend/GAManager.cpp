/*
 * Keeps its object across scene loads and, each frame, logs the control under the first touch that
 * began in it. A press that hits no control logs nothing.
 */
#include "src/frontend/GAManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace salon {

void GAManager::Awake() { engine::Engine::current().DontDestroyOnLoad(&gameObject()); }

void GAManager::Update() {
    // Looked up every frame, so no pointer is kept across a scene change.
    engine::UISystem* ui = engine::UISystem::Find();
    if (!ui) return;
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.phase != engine::TouchPhase::Began) continue;
        if (engine::Selectable* s = ui->FindSelectableAt(t.position))
            engine::Log::Info("clickedBtn.name " + s->gameObject().name());
        break;  // the primary press only
    }
}

}  // namespace salon
