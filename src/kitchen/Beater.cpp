/*
 * Spins both whisks from a sequence that runs until BeaterRunning is cleared, which StopBeater or
 * outside code may do.
 */
#include "src/kitchen/Beater.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace salon {

void Beater::RunBeater() {
    BeaterRunning = true;
    // A second start while spinning would turn the whisks twice a frame.
    StopSequence(spin_);
    spin_ = StartSequence(Spin());
}

void Beater::StopBeater() { BeaterRunning = false; }

engine::Sequence Beater::Spin() {
    for (engine::Collider* c : {leftArmCollider.get(), rightArmCollider.get()})
        if (c) c->SetEnabled(true);
    while (BeaterRunning) {
        if (engine::Transform* r = rightArm.get()) r->Rotate(rtation);
        if (engine::Transform* l = leftArm.get()) l->Rotate(rtation);
        co_await engine::NextFrame();
    }
    // Reached when the loop next checks the flag after a stop, so the colliders go off then, not
    // inside StopBeater.
    for (engine::Collider* c : {leftArmCollider.get(), rightArmCollider.get()})
        if (c) c->SetEnabled(false);
}

}  // namespace salon
