/*
 * Switches a bottle's stream on and off and drains its contents over time. Squeezing starts a
 * per-frame drain that runs while the pouring flag is set; when the bottle runs low, the drain
 * calls the same switch to turn itself off.
 */
#include "src/kitchen/Sauce.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "src/common/Layers.h"
#include "src/interaction/GeneralMethods.h"
#include "src/kitchen/KitchenTrace.h"

namespace salon {

namespace {

void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (engine::GameObject* g = o.get()) g->SetActive(shown);
}

}  // namespace

void Sauce::PourSauce(bool status) {
    const bool was = Pouring;
    Pouring = status;
    for (const auto* o : {&StreamParticles, &StreamTrigger, &LeftStreamTrigger}) Show(*o, status);
    if (engine::GameObject* p = StreamParticles.get())
        GeneralMethods::ChangeLayer(*p, status ? Layers::Camera1 : Layers::Camera2, true);
    if (status) {
        // One drain at a time, however often the bottle is squeezed.
        StopSequence(drain_);
        drain_ = StartSequence(Drain());
    }
    // Repeating the same status leaves no second trace.
    if (was != Pouring)
        KitchenTrace(KitchenEvent("bottle", status ? "squeeze" : "release")
                         .Str("bottle", gameObject().name())
                         .Num("left", Quantity));
}

engine::Sequence Sauce::Drain() {
    while (Pouring) {
        Quantity -= EjectionSpeed * engine::Time::deltaTime();
        // From 1.0 at 0.1 a second, this is reached after about 9.9 seconds. The call clears
        // Pouring, which ends the loop after the next frame.
        if (Quantity < 0.01f) {
            PourSauce(false);
            KitchenTrace(KitchenEvent("bottle", "empty").Str("bottle", gameObject().name()));
        }
        co_await engine::NextFrame();
    }
}

}  // namespace salon
