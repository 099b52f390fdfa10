#pragma once
// Where a plate catches sauce: while a squeezed bottle's stream stays in the
// plate's trigger, sauce gathers on the plate as a growing blob in the
// bottle's colour.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace salon::content {

class SauceSpot : public engine::Component {
public:
    engine::Ref<engine::Transform> blob;  // a flat disc on the plate, hidden until sauce lands
    float fullAfter = 1.5f;               // seconds of stream that make the full blob
    float amount = 0.0f;                  // seconds of stream caught

    void OnTriggerStay(engine::Collider& other) override;

private:
    bool coloured_ = false;
};

}  // namespace salon::content
