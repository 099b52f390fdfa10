/*
 * Forwards falling-hair requests to an effect pool and matches an object's tag against a list.
 */
#include "src/hair/HairEffects.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/interaction/ObjectPooling.h"

namespace salon {

void PlaceFallingHair(ObjectPooling* pool, const engine::Vec3& position) {
    if (pool) {
        pool->GenerateNext(position, engine::Quat::Euler(90.0f, 0.0f, 0.0f), nullptr, 5.0f);
        return;
    }
    engine::Log::WarningOnce("no falling-hair effect pool in the scene; hair falls without effects");
}

// With no shared pool this passes null, which the overload above turns into the single warning.
void PlaceFallingHair(const engine::Vec3& position) {
    PlaceFallingHair(ObjectPooling::instance.get(), position);
}

// An empty list matches nothing.
bool HasTag(const std::vector<std::string>& tags, const engine::GameObject& obj) {
    return std::any_of(tags.begin(), tags.end(), [&](const std::string& t) { return obj.CompareTag(t); });
}

}  // namespace salon
