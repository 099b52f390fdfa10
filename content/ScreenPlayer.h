#pragma once
// The walking player driven from a screen's walking controls: the look pad
// and joystick turn and walk it, and each hand's pointer sits on its aim
// dot, with its pick button and the line naming what it aims at. The left
// pick button picks with a tap; what the right one does on a press is the
// scene's to wire (the salon holds to pick, the kitchen taps).

#include <cstdint>

#include "src/interaction/platform/WalkingPlayer.h"

namespace salon::content {

struct GameScreen;

WalkingPlayer BuildScreenPlayer(engine::Engine& e, const GameScreen& s, const WalkingPlayerOptions& options,
                                uint32_t pointerMask);

}  // namespace salon::content
