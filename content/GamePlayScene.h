#pragma once
// The "GamePlay" scene: the salon, the player and the barber rig, the play
// screen, the level objects and the manager that ties them together.

#include "content/Content.h"

namespace engine {
class Engine;
}

namespace salon::content {

void BuildGamePlayScene(engine::Engine& engine, const LaunchSettings& launch);

}  // namespace salon::content
