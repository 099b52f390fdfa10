#pragma once
// Pouring from a jug or a pack. The pour button takes the carrier in the
// right hand (else the left), holds it at its hand target above where that
// hand's pointer aims, tilts it with the target's rotation tween and lets
// it pour until the end button brings the hand back.

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "src/interaction/Chef.h"

namespace salon {

class Carrier;
class CrossHair;

class Pouring : public Chef {
public:
    bool RightHandStillPouring = false;
    bool LeftHandStillPouring = false;
    engine::Ref<engine::Transform> leftIKTarget;
    engine::Ref<engine::Transform> rightIKTarget;
    engine::Ref<CrossHair> leftAim;
    engine::Ref<CrossHair> rightAim;
    engine::SequenceHandle PouringProcess;
    engine::Ref<Carrier> leftCarrier;
    engine::Ref<Carrier> rightCarrier;

    void Pour();
    void EndPouring();

private:
    Carrier* HeldCarrier(bool left) const;
    engine::Sequence StartPour(bool left);
    engine::Sequence Ending();
};

}  // namespace salon
