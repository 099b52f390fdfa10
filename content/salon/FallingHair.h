#pragma once
// The falling-hair burst the effect pool lends out wherever a blade takes
// hair off: a short puff of dark clippings that drop to the floor and fade.

#include "engine/core/Template.h"

namespace salon::content {

// The pool's template; every copy is made at the pool's first frame.
engine::Template FallingHairTemplate();

// How many bursts the pool holds: a fast stroke takes a few strands a
// frame, and each burst lives for 5 s.
inline constexpr int kFallingHairPool = 24;

}  // namespace salon::content
