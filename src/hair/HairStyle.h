#pragma once
// One target hairstyle of a customer: its hair pieces, the accuracy record
// measured on them, and the material the pieces share. Each new customer
// wearing it gets a random hair colour, which the short styled pieces that
// stay after the cut take too.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "src/common/AccuracyCalculator.h"

namespace salon {

class HairStyle : public engine::Component {
public:
    AccuracyCalculator accuracyCalculator;
    // The colour drawn at the start; `colourChosen` until then is false.
    engine::Color color;
    bool colourChosen = false;
    engine::MaterialPtr hairMaterial;
    engine::MaterialPtr stylingMaterial;
    engine::MaterialPtr removingHairMaterial;
    int reduceCount = 0;

    void Awake() override;
    void Start() override;
};

}  // namespace salon
