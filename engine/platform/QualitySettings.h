#pragma once
// Graphics quality levels. The renderer reads the level every frame: Medium
// draws the scene at three quarters of the screen's resolution and mirror
// reflections at half their size; Low draws the scene at half resolution,
// no mirror reflections and no particles. The interface is always sharp.

#include <string>
#include <vector>

namespace engine {

class QualitySettings {
public:
    static constexpr int kLow = 0, kMedium = 1, kHigh = 2;
    // "Low", "Medium", "High".
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // Levels outside the list are refused with a log line.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static bool mirrorsEnabled() { return GetQualityLevel() > kLow; }
    static bool particlesEnabled() { return GetQualityLevel() > kLow; }
    // The scene's resolution as a share of the screen's.
    static float sceneScale() {
        const int level = GetQualityLevel();
        return level >= kHigh ? 1.0f : level == kMedium ? 0.75f : 0.5f;
    }
    // A reflection's side as a share of its mirror's own texture size.
    static float mirrorTextureScale() {
        const int level = GetQualityLevel();
        return level >= kHigh ? 1.0f : level == kMedium ? 0.5f : 0.0f;
    }
};

}  // namespace engine
