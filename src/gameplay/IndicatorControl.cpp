#include "src/gameplay/IndicatorControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "src/frontend/indicators/OffScreenIndicator.h"
#include "src/gameplay/ControllerConverter.h"
#include "src/interaction/AdjustingPoint.h"
#include "src/interaction/Pickable.h"

namespace salon {

void IndicatorControl::Start() {
    if (!indicatorMgr || !aprin || !aprinAdjustingPoint || !scissor || !customerLocation) {
        engine::Log::Warning("IndicatorControl '" + gameObject().name() +
                             "': overlay, apron, apron point, scissors and chair must all be set; the guide stays off");
        return;
    }
    StartSequence(Progress());
}

void IndicatorControl::PointAt(engine::Transform* target) {
    if (!indicatorMgr) return;
    indicatorMgr->RemoveAllIndicators();
    if (target) indicatorMgr->AddIndicator(target, 0);
}

engine::Sequence IndicatorControl::Progress() {
    // Each step waits on a scene object; one that is destroyed on the way
    // ends the guide rather than leaving it waiting on nothing.
    engine::Ref<Pickable> apron = aprin;
    // Conditions capture frame locals by reference: GCC 12 destroys a
    // capturing lambda temporary of a co_await expression twice, which would
    // release a captured handle one time too many.
    co_await engine::Until([&apron] { return !apron || apron->Picked; });
    if (!apron || !aprinAdjustingPoint) co_return;
    PointAt(&aprinAdjustingPoint->transform());

    engine::Ref<AdjustingPoint> point = aprinAdjustingPoint;
    co_await engine::Until([&point] { return !point || point->curObj; });
    if (!point || !scissor) co_return;
    PointAt(&scissor->transform());

    engine::Ref<Pickable> tool = scissor;
    co_await engine::Until([&tool] { return !tool || tool->Picked; });
    if (!tool || !customerLocation) co_return;
    PointAt(&customerLocation->transform());

    engine::Ref<ControllerConverter> seat = customerLocation;
    co_await engine::Until([&seat] { return !seat || seat->triggered; });
    if (indicatorMgr) indicatorMgr->RemoveAllIndicators();
}

}  // namespace salon
