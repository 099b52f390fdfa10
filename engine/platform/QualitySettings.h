#pragma once
// Graphics quality levels. The renderer reads the level every frame: Medium
// draws mirror reflections at half their size, Low draws none and no
// particles.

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
    // A reflection's side as a share of its mirror's own texture size.
    static float mirrorTextureScale() {
        const int level = GetQualityLevel();
        return level >= kHigh ? 1.0f : level == kMedium ? 0.5f : 0.0f;
    }
};

}  // namespace engine
