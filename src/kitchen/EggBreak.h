#pragma once
// Cracking eggs into a bowl. The break button sets the hand animation of
// every hand that holds an egg; the clip then calls back twice: first to
// send the hand toward where that hand's pointer aims, then at the crack to
// let the yolk fall and turn the egg into its shells. The hand returns once
// its egg is broken.

#include "engine/core/Template.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "src/interaction/Chef.h"

namespace salon {

class CrossHair;
class EggBrokenShellReplace;

class EggBreak : public Chef {
public:
    engine::Template YolkTemplate;
    engine::Ref<engine::Transform> EggBreakingPosition;  // a marker only; the reach goes to the pointer's hit
    engine::Ref<CrossHair> leftCrossHair;
    engine::Ref<CrossHair> rightCrossHair;

    void BreakEgg();
    // Animation events of the right and left break clips.
    void RightHandEggBreaking();
    void LeftHandEggBreaking();
    void GenerateYolkFromRightHand();
    void GenerateYolkFromLeftHand();

private:
    EggBrokenShellReplace* HeldEgg(bool left) const;
    engine::Sequence Reach(bool left);
    void GenerateYolk(bool left);
};

}  // namespace salon
