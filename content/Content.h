#pragma once
// The game's authored content: the scenes in build order.

#include <string>

namespace engine {
class Engine;
}

namespace salon {

// What the command line asks of the content.
struct LaunchSettings {
    int level = 0;         // 0: the stored level
    std::string autoplay;  // empty: a person plays
};

// Registers every scene of the game with the engine, in build order.
void RegisterScenes(engine::Engine& engine, const LaunchSettings& launch);

// The scene a plain start opens.
std::string StartScene(const engine::Engine& engine);

}  // namespace salon
