#include "content/salon/BarberView.h"

#include "content/hair/HairStyleGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "src/gameplay/ControllerConverter.h"
#include "src/gameplay/Customer.h"
#include "src/gameplay/Manager.h"
#include "src/hair/CameraMovement.h"
#include "src/hair/HairStyle.h"

namespace salon::content {

float BarberView::SideYaw(int side) {
    // Customers face +z, so the face is seen looking down -z (yaw 180).
    static const float yaw[kSides] = {180.0f, 270.0f, 0.0f, 90.0f};
    return yaw[((side % kSides) + kSides) % kSides];
}

void BarberView::OnEnable() {
    ControllerConverter* c = converter.get();
    engine::Transform* target = c ? c->target.get() : nullptr;
    if (!target) return;
    const engine::Quat look = engine::Quat::Euler(pitch, SideYaw(0), 0.0f);
    transform().SetPositionAndRotation(target->position() - look * engine::Vec3::forward() * startDistance, look);
    if (Manager* m = Manager::manager.get()) {
        // The side switch works on the chunks of the hair in the chair.
        m->hairChunksSingleMesh.clear();
        m->hairChunksMultiMesh.clear();
        Customer* customer = c->curCustomer.get();
        HairStyle* style = customer ? customer->curHairStyle.get() : nullptr;
        if (style) {
            const HairChunks chunks = FindHairChunks(style->gameObject());
            // The view's sides in the order the buttons step through them:
            // front, right, back, left; the hair's quarters are numbered
            // left, right, front, back.
            static constexpr size_t kChunkOfSide[kSides] = {2, 1, 3, 0};
            for (size_t chunk : kChunkOfSide) {
                m->hairChunksSingleMesh.emplace_back(chunks.single[chunk]);
                m->hairChunksMultiMesh.emplace_back(chunks.multi[chunk]);
            }
        }
        // Every visit starts at the front, with the front's pieces cuttable.
        m->ChangeCuttingSide(0);
    }
}

void BarberView::NextSide() {
    const Manager* m = Manager::manager.get();
    TurnTo(((m ? m->side : 0) + 1) % kSides);
}

void BarberView::PreviousSide() {
    const Manager* m = Manager::manager.get();
    TurnTo(((m ? m->side : 0) + kSides - 1) % kSides);
}

void BarberView::TurnTo(int side) {
    if (Manager* m = Manager::manager.get()) {
        m->ChangeCuttingSide(side);
        side = m->side;
    }
    CameraMovement* o = orbit.get();
    if (!o) return;
    // The orbit eases toward the new side over the next frames. A stroke
    // begun on a tool switched the orbit off; the side buttons are a request
    // to turn the view, so they switch it back on.
    o->SetEnabled(true);
    o->xDeg = SideYaw(side);
    o->yDeg = pitch;
    o->desiredRotation = engine::Quat::Euler(pitch, o->xDeg, 0.0f);
}

}  // namespace salon::content
