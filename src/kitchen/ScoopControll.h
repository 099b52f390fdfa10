#pragma once
// Scooping. The scoop button takes the scoop in the right hand (else the
// left): an empty scoop is dipped where the pointer aims and stays in the
// tub until the end button; a filled one is carried over the aimed spot,
// tilted, and lets its ball fall.

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "src/interaction/Chef.h"

namespace salon {

class CrossHair;
class Scoop;

class ScoopControll : public Chef {
public:
    bool RightHandScoobing = false;
    bool RightHandStillPouring = false;
    bool LeftHandScoobing = false;
    bool LeftHandStillPouring = false;
    engine::Ref<engine::Transform> leftIKTarget;
    engine::Ref<engine::Transform> rightIKTarget;
    engine::Ref<CrossHair> leftAim;
    engine::Ref<CrossHair> rightAim;
    engine::SequenceHandle ScoobingProcess;
    engine::SequenceHandle PouringProcess;
    engine::Ref<Scoop> leftScoop;
    engine::Ref<Scoop> rightScoop;

    void StartScoobing();
    void EndScoobing();
    void EndPouring();

private:
    Scoop* HeldScoop(bool left) const;
    engine::Sequence Dip(bool left);
    engine::Sequence Empty(bool left);
    engine::Sequence DipEnding();
    engine::Sequence EmptyingEnding();
};

}  // namespace salon
