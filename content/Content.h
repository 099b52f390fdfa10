#pragma once
// The game's authored content: the scenes in build order.

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace salon {

struct LevelTable;

// What the command line asks of the content.
struct LaunchSettings {
    int level = 0;         // 0: the stored level
    std::string autoplay;  // empty: a person plays
    // The level file, read once before the run began, so a bad file stops
    // the start before anything is written. Empty: each scene reads it.
    std::shared_ptr<const LevelTable> levels;
    // The house ad service; without it every advert and every video reward
    // is skipped.
    bool ads = true;
};

// Registers every scene of the game with the engine, in build order.
void RegisterScenes(engine::Engine& engine, const LaunchSettings& launch);

// The splash scene's name.
inline constexpr const char* kSplashScene = "Splash";

// The scene a start opens: the splash, or play when a level is asked for.
std::string StartScene(const engine::Engine& engine, const LaunchSettings& launch);

}  // namespace salon
