/*
 * Registers the camera with its engine's RenderWorld while it is enabled.
 */
#include "engine/render/SnapshotCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/BaseRenderer.h"
#include "engine/render/RenderWorld.h"

namespace engine {

SnapshotCamera::~SnapshotCamera() {
    // A negative slot, the initial value, skips removal, and the engine must still exist before it
    // is asked for.
    if (worldSlot >= 0 && Engine::exists())
        if (auto* w = RenderWorld::Find(Engine::current())) w->Remove(*this);
}

void SnapshotCamera::OnEnable() {
    if (auto* w = RenderWorld::Of(gameObject().engine())) w->Add(*this);
}

void SnapshotCamera::OnDisable() {
    if (auto* w = RenderWorld::Find(gameObject().engine())) w->Remove(*this);
}

}  // namespace engine
