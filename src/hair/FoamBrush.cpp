/*
 * Runs the shared Instrument drag and turns the brush towards the surface normal.
 */
#include "src/hair/FoamBrush.h"

namespace salon {

void FoamBrush::PickedWorking(const engine::Touch& mainTouch, uint32_t mask) { StartSequence(Drag(mainTouch, mask)); }

void FoamBrush::OnSurface(const engine::RaycastHit& hit) {
    const engine::Quat facing = engine::Quat::LookRotation(hit.normal);
    // rotationSpeed caps the turn per call, not per second.
    transform().SetRotation(engine::Quat::RotateTowards(transform().rotation(), facing, rotationSpeed));
}

}  // namespace salon
