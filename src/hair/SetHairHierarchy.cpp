#include "src/hair/SetHairHierarchy.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace salon {

void SetHairHierarchy::Start() {
    if (hairs.size() < 4 || !hairs[0] || !hairs[1] || !hairs[2] || !hairs[3]) {
        engine::Log::Warning("SetHairHierarchy on '" + gameObject().name() +
                             "' needs four hair groups; the hair keeps its layout");
        return;
    }
    // Every group must hold `length` pieces. With fewer, only the whole
    // tufts that exist are built rather than reaching past the last piece.
    int count = length;
    for (int g = 0; g < 4; ++g) count = std::min(count, hairs[static_cast<size_t>(g)]->childCount());
    if (count < length)
        engine::Log::Warning("SetHairHierarchy on '" + gameObject().name() + "': the groups hold " +
                             std::to_string(count) + " pieces, not " + std::to_string(length) +
                             "; only those are arranged");
    for (int i = 0; i < count; ++i) {
        engine::Transform* host = hairs[0]->GetChild(i);
        for (int g = 1; g < 4; ++g) hairs[static_cast<size_t>(g)]->GetChild(0)->SetParent(host, true);
    }
}

}  // namespace salon
