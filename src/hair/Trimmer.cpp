/*
 * Starts the inherited drag and fills in its hooks, which handle the buzzing sound and the turn
 * towards the surface.
 */
#include "src/hair/Trimmer.h"

#include "src/frontend/Global.h"

namespace salon {

void Trimmer::PickedWorking(const engine::Touch& mainTouch, uint32_t mask) { StartSequence(Drag(mainTouch, mask)); }

void Trimmer::OnDragBegin() {
    if (!source) return;
    if (Global::soundOn) source->Play();
    else source->Stop();
}

void Trimmer::OnSurface(const engine::RaycastHit& hit) {
    const engine::Quat facing = engine::Quat::LookRotation(hit.normal);
    // The turn is limited to rotationSpeed per call; no frame time enters into it.
    transform().SetRotation(engine::Quat::RotateTowards(transform().rotation(), facing, rotationSpeed));
}

void Trimmer::OnDragEnd() {
    if (source) source->Stop();
}

}  // namespace salon
