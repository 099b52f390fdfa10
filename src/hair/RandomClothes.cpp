/*
 * Draws one random material for the tops and one for the bottoms at start and puts each on all
 * renderers of its group. An empty list leaves its group untouched.
 */
#include "src/hair/RandomClothes.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace salon {

void RandomClothes::Start() {
    Dress(tops, bodytops, "tops");
    Dress(bottoms, bodybottoms, "bottoms");
}

void RandomClothes::Dress(const std::vector<engine::MaterialPtr>& choices,
                          std::vector<engine::Ref<engine::SkinnedMeshRenderer>>& parts, const char* what) {
    if (choices.empty()) {
        engine::Log::Warning("RandomClothes on '" + gameObject().name() + "' has no " + what +
                             "; those clothes keep their material");
        return;
    }
    // Relies on Range leaving out its upper bound: with 3 choices the index is 0, 1 or 2. One pick
    // serves all parts, so they match.
    const engine::MaterialPtr& pick =
        choices[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(choices.size())))];
    for (auto& part : parts) part->SetSharedMaterial(pick);
}

}  // namespace salon
