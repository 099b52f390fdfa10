#pragma once
// One target hairstyle of a customer: its hair pieces, the accuracy record
// measured on them, and the material the pieces share. Each new customer
// wearing it gets a hair colour drawn from the natural ones (blacks, browns,
// reds, blondes, greys), which the short styled pieces that stay after the
// cut take too.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "src/common/AccuracyCalculator.h"

namespace salon {

class HairStyle : public engine::Component {
public:
    AccuracyCalculator accuracyCalculator;
    // The colour drawn at the start; `colourChosen` until then is false.
    // Content that sets both before the first frame keeps its colour.
    engine::Color color;
    bool colourChosen = false;
    engine::MaterialPtr hairMaterial;
    engine::MaterialPtr stylingMaterial;
    engine::MaterialPtr removingHairMaterial;
    int reduceCount = 0;

    void Awake() override;
    void Start() override;

    // A natural hair colour from three numbers in [0, 1]: which shade (the
    // common ones more often), how much lighter or darker, how much warmer
    // or cooler than that shade's own. A shade next to the one it gave last
    // is moved half the range on, so customers in a row look different.
    static engine::Color NaturalColour(float pick, float lightness, float warmth);
};

}  // namespace salon
