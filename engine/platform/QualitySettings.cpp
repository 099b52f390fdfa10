/*
 * Keeps one process-wide quality level, starting at High, which the header's scale and feature
 * queries read on each call.
 */
#include "engine/platform/QualitySettings.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
int g_level = QualitySettings::kHigh;
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n{"Low", "Medium", "High"};
    return n;
}

int QualitySettings::GetQualityLevel() { return g_level; }

void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    // Refusing bad levels keeps g_level a valid index into names(), as the warning itself needs.
    if (level < 0 || level >= static_cast<int>(names().size())) {
        Log::Warning("quality level " + std::to_string(level) + " does not exist; kept " + names()[g_level]);
        return;
    }
    g_level = level;
}

}  // namespace engine
