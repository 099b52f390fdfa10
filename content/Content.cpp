#include "content/Content.h"

#include <algorithm>

#include "content/GamePlayScene.h"
#include "content/kitchen/KitchenScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/storage/Prefs.h"
#include "src/common/Saturate.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"
#include "src/gameplay/Manager.h"

namespace salon {

void RegisterScenes(engine::Engine& engine, const LaunchSettings& launch) {
    // The level to open: the one asked for, else the first one not yet
    // completed, so a returning player carries on where they left off.
    if (launch.level > 0) {
        Global::Level = std::clamp(launch.level, 1, Manager::kLastLevel);
    } else if (Global::Level == 0) {
        const int done =
            engine::Prefs::HasKey(PrefKeys::CompletedLevels) ? engine::Prefs::GetInt(PrefKeys::CompletedLevels) : 0;
        Global::Level = std::clamp(SaturatingAdd(done, 1), 1, Manager::kLastLevel);
    }
    engine.scenes().Register("GamePlay", [launch](engine::Engine& e) { content::BuildGamePlayScene(e, launch); });
    engine.scenes().Register("Kitchen", [launch](engine::Engine& e) { content::BuildKitchenScene(e, launch); });
}

std::string StartScene(const engine::Engine& engine) {
    // Until the menus exist the game opens straight into play.
    if (engine.scenes().Has("GamePlay")) return "GamePlay";
    return engine.scenes().NameAt(0);
}

}  // namespace salon
