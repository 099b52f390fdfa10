#include "content/Content.h"

#include "content/GamePlayScene.h"
#include "engine/core/Engine.h"

namespace salon {

void RegisterScenes(engine::Engine& engine, const LaunchSettings& launch) {
    engine.RegisterScene("GamePlay", [launch](engine::Engine& e) { content::BuildGamePlayScene(e, launch); });
}

std::string StartScene(const engine::Engine& engine) {
    // Until the menus exist the game opens straight into play.
    if (engine.HasScene("GamePlay")) return "GamePlay";
    return engine.SceneName(0);
}

}  // namespace salon
