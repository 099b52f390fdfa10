#pragma once
// Falling-hair bursts come from the scene's effect pool, never created during
// play. These helpers place one and answer whether a tag is in a tag list,
// which every hair piece asks of the tool that touched it.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace salon {

class ObjectPooling;

// Places the pool's next effect at `position`, turned 90 degrees about x,
// with no parent, back in the pool after 5 s. A missing pool is logged once
// and the effect is skipped: losing a burst must not stop the haircut.
void PlaceFallingHair(ObjectPooling* pool, const engine::Vec3& position);
// The same with the scene's shared pool.
void PlaceFallingHair(const engine::Vec3& position);

bool HasTag(const std::vector<std::string>& tags, const engine::GameObject& obj);

}  // namespace salon
