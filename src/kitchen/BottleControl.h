#pragma once
// Squeezing a sauce bottle where the pointer aims: the bottle in the right
// hand (else the left) is held above the aimed food, tilted with its hand
// target's rotation tween and squeezed until the end button.

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "src/interaction/Chef.h"

namespace salon {

class CrossHair;
class Sauce;

class BottleControl : public Chef {
public:
    bool LeftHandStillPouring = false;
    bool RightHandStillPouring = false;
    engine::Ref<engine::Transform> leftIKTarget;
    engine::Ref<engine::Transform> rightIKTarget;
    engine::Ref<CrossHair> leftAim;
    engine::Ref<CrossHair> rightAim;
    engine::SequenceHandle ScoobingProcess;
    engine::SequenceHandle PouringProcess;
    engine::Ref<Sauce> leftSauce;
    engine::Ref<Sauce> rightSauce;

    void StartPouring();
    void EndPouring();

private:
    Sauce* HeldSauce(bool left) const;
    engine::Sequence Squeeze(bool left);
    engine::Sequence Ending(bool left);
};

}  // namespace salon
