#pragma once
// A light guide for the first customer: the off-screen indicator moves from
// the apron's spot on the customer to the scissors and then to the chair as
// the player picks the apron up, puts it on, and takes the scissors.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace salon {

class AdjustingPoint;
class ControllerConverter;
class OffScreenIndicator;
class Pickable;

class IndicatorControl : public engine::Component {
public:
    engine::Ref<OffScreenIndicator> indicatorMgr;
    engine::Ref<Pickable> aprin;
    engine::Ref<AdjustingPoint> aprinAdjustingPoint;
    engine::Ref<Pickable> scissor;
    engine::Ref<ControllerConverter> customerLocation;

    void Start() override;

private:
    engine::Sequence Progress();
    void PointAt(engine::Transform* target);
};

}  // namespace salon
