/*
 * Picks one material index at start, drawn or fixed, and shares that material across the body
 * parts.
 */
#include "src/hair/DifferentCloths.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace salon {

void DifferentCloths::Start() {
    const int count = static_cast<int>(materials.size());
    const int index = random ? engine::Random::Range(0, count) : randomNo;
    // An empty list fails this test for every index, so a random draw also ends in the warning.
    if (index < 0 || index >= count) {
        engine::Log::Warning("DifferentCloths on '" + gameObject().name() + "': material " + std::to_string(index) +
                             " of " + std::to_string(count) + " does not exist; the clothes keep their material");
        return;
    }
    for (auto& part : bodyParts) part->SetSharedMaterial(materials[static_cast<size_t>(index)]);
}

}  // namespace salon
