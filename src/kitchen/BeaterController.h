#pragma once
// The beater button: starts (true) or stops (false) the beater in whichever
// hands hold one; a running beater's hand presses toward where that hand's
// pointer aims.

#include "engine/core/Ref.h"
#include "src/interaction/Chef.h"

namespace salon {

class Beater;
class CrossHair;

class BeaterController : public Chef {
public:
    engine::Ref<CrossHair> leftCrossHair;
    engine::Ref<CrossHair> rightCrossHair;

    void RunBeater(bool status);

private:
    Beater* HeldBeater(bool left) const;
};

}  // namespace salon
