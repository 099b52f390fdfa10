#pragma once
// One target hairstyle of a customer: its hair pieces, the accuracy record
// measured on them, and the material the pieces share. Each new customer
// wearing it gets a random hair colour.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "src/common/AccuracyCalculator.h"

namespace salon {

class HairStyle : public engine::Component {
public:
    AccuracyCalculator accuracyCalculator;
    engine::Color color;
    engine::MaterialPtr hairMaterial;
    engine::MaterialPtr removingHairMaterial;
    int reduceCount = 0;

    void Awake() override;
    void Start() override;
};

}  // namespace salon
