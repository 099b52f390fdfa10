#pragma once
// The hand clips of the kitchen on the arms' animator: cracking an egg with
// the right hand, the left, or both at once (each clip sends its hand out to
// the bowl and cracks the egg at the tap on the rim), and the buzz of a
// running beater.

namespace engine {
class Animator;
}

namespace salon {
class EggBreak;
}

namespace salon::content {

void AddKitchenClips(engine::Animator& arms, EggBreak& eggs);

}  // namespace salon::content
