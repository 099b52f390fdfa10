#pragma once
// A mixture whose overlay colour fades as it is mixed, its texture shifting
// a little at every step so that it seems to churn.

#include "engine/core/Math.h"
#include "src/kitchen/MixingProcess.h"

namespace salon {

class Mixable : public MixingProcess {
public:
    bool MaterailAssigned = false;
    engine::Vec2 materialOffset;

    void MixingVisualEffect(float percentMixed) override;

    void Awake() override;
};

}  // namespace salon
