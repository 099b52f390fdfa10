#pragma once
// The liquid body of a receiving container (a bowl, a glass). A stream of
// the container's own kind of liquid makes it grow stage by stage between
// its listed scales; `filledAmount` reaches exactly 1 when the last stage
// is complete, and the body never shrinks.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace salon {

class LiquidCarrier;

class LiquidGrow : public engine::Component {
public:
    int LiquidInd = 0;
    float filledAmount = 0.0f;
    float growTimePerUnit = 1.0f;
    std::vector<engine::Vec3> scale;  // one per stage boundary; at least two
    engine::MaterialPtr newMaterial;
    int scalingElement = 0;
    engine::Ref<LiquidCarrier> fallingLiquid;
    engine::Vec2 materialOffset;
    float percent = 0.0f;

    // One step of growth.
    void GrowLiquid();

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    bool warnedStages_ = false;
    int reportedStage_ = -1;
};

}  // namespace salon
