/*
 * Lists the mirror in the render world while it is enabled and takes it out on disable or
 * destruction.
 */
#include "engine/render/MirrorScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

MirrorScript::~MirrorScript() {
    // A slot of -1 means it is already out, so the engine is not consulted.
    if (worldSlot >= 0 && Engine::exists())
        if (auto* w = RenderWorld::Find(Engine::current())) w->Remove(*this);
}

void MirrorScript::OnEnable() {
    if (auto* w = RenderWorld::Of(gameObject().engine())) w->Add(*this);
}

void MirrorScript::OnDisable() {
    if (auto* w = RenderWorld::Find(gameObject().engine())) w->Remove(*this);
}

}  // namespace engine
