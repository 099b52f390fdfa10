#pragma once
// The look of a mixture being mixed: an overlay material whose colour fades
// as the share mixed rises. What measures the mixing is up to the scene.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace salon {

class MixingProcess : public engine::Component {
public:
    engine::Color newMatColor;
    engine::MaterialPtr newMaterial;

    // percentMixed runs from 0 (not mixed, overlay opaque) to 1 (mixed, gone).
    virtual void MixingVisualEffect(float percentMixed) = 0;
};

}  // namespace salon
