#include "content/Content.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "content/GamePlayScene.h"
#include "content/ads/HouseAds.h"
#include "content/audio/GameAudio.h"
#include "content/kitchen/KitchenScene.h"
#include "content/menus/MenuScenes.h"
#include "content/screen/Sprites.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/storage/Prefs.h"
#include "src/common/Saturate.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"
#include "src/gameplay/Manager.h"

namespace salon {

namespace {

// What loading the salon makes before its objects: the sounds (the music is
// the longest part of the load) and the pictures of the play screen. Each is
// made once a run; a later load finds them made.
std::vector<engine::LoadStep> GamePlayLoadSteps() {
    return {
        {"sounds", 3.0f, [] { content::GameAudio::Get(); }},
        {"pictures", 1.0f,
         [] {
             for (int i = 0; i <= static_cast<int>(content::Icon::Gift); ++i)
                 content::IconSprite(static_cast<content::Icon>(i));
             for (int style = 0; style < Manager::kLastLevel; ++style) content::HairStyleSprite(style);
         }},
    };
}

}  // namespace

void RegisterScenes(engine::Engine& engine, const LaunchSettings& launch) {
    // The level to open when play starts without the menus: the one asked
    // for, else the first one not yet completed, so a returning player
    // carries on where they left off. The menus choose for themselves.
    if (launch.level > 0) {
        Global::Level = std::clamp(launch.level, 1, Manager::kLastLevel);
    } else if (Global::Level == 0) {
        const int done =
            engine::Prefs::HasKey(PrefKeys::CompletedLevels) ? engine::Prefs::GetInt(PrefKeys::CompletedLevels) : 0;
        Global::Level = std::clamp(SaturatingAdd(done, 1), 1, Manager::kLastLevel);
    }
    // The build order: a level's "next level" goes one scene back, to the
    // level selection.
    engine::SceneLoader& scenes = engine.scenes();
    // The ad service comes with whichever scene opens first and stays for
    // the run.
    const bool ads = launch.ads;
    const auto withAds = [ads](std::function<void(engine::Engine&)> build) {
        return [ads, build = std::move(build)](engine::Engine& e) {
            if (ads) content::EnsureHouseAds(e);
            build(e);
        };
    };
    scenes.Register(kSplashScene, withAds(&content::BuildSplashScene));
    scenes.Register("MainMenu", withAds(&content::BuildMainMenuScene));
    scenes.Register("LevelSelection", withAds(&content::BuildLevelSelectionScene));
    scenes.Register(
        "GamePlay", withAds([launch](engine::Engine& e) { content::BuildGamePlayScene(e, launch); }),
        &GamePlayLoadSteps);
    // The staff kitchen, opened from the main menu.
    scenes.Register("Kitchen", withAds([launch](engine::Engine& e) { content::BuildKitchenScene(e, launch); }));
    // Outside the player's road, reached by name only.
    scenes.Register("ScreenshotCheck", &content::BuildScreenshotCheckScene);
}

std::string StartScene(const engine::Engine& engine, const LaunchSettings& launch) {
    // A level asked for opens straight into play; otherwise the app starts
    // as it does for a player, at the splash.
    const char* first = launch.level > 0 ? "GamePlay" : kSplashScene;
    if (engine.scenes().Has(first)) return first;
    return engine.scenes().NameAt(0);
}

}  // namespace salon
