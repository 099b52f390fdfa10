/*
 * Both handlers set the collider's enabled state outright, so repeated calls change nothing; an
 * empty reference is skipped.
 */
#include "content/salon/CapeSurface.h"

#include "engine/physics/MeshCollider.h"

namespace salon::content {

void CapeSurface::PutOn() {
    if (engine::MeshCollider* c = surface.get()) c->SetEnabled(true);
}

void CapeSurface::TakenOff() {
    if (engine::MeshCollider* c = surface.get()) c->SetEnabled(false);
}

}  // namespace salon::content
