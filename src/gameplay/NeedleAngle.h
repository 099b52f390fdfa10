#pragma once
// Turning the clock needles back when time is given back.

#include "engine/core/Transform.h"

namespace salon {

// The needle's z angle, read in [0, 360), is unwrapped to the turn nearest
// `expectedTurn` (what the countdown's progress says it has turned), so a
// minute needle that has just gone full circle counts as 360 degrees rather
// than 0; then it is turned back by `percent` of that turn.
void TurnNeedleBack(engine::Transform& needle, float expectedTurn, float percent);

}  // namespace salon
