#pragma once
// The scenes around the salon: the splash with the intro video, the main
// menu, the level selection, and a scene that tries the screen-capture path
// (reached with --scene ScreenshotCheck, outside the player's road).

namespace engine {
class Engine;
}

namespace salon::content {

void BuildSplashScene(engine::Engine& e);
void BuildMainMenuScene(engine::Engine& e);
void BuildLevelSelectionScene(engine::Engine& e);
void BuildScreenshotCheckScene(engine::Engine& e);

}  // namespace salon::content
