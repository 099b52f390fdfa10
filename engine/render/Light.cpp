/*
 * Keeps a light listed in the render world while it is enabled, and takes it out on disabling or
 * destruction.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Light::~Light() {
    // A slot of -1 means the light is not listed, and the engine may already be gone.
    if (worldSlot >= 0 && Engine::exists())
        if (auto* w = RenderWorld::Find(Engine::current())) w->Remove(*this);
}

void Light::OnEnable() {
    if (auto* w = RenderWorld::Of(gameObject().engine())) w->Add(*this);
}

void Light::OnDisable() {
    if (auto* w = RenderWorld::Find(gameObject().engine())) w->Remove(*this);
}

Vec3 Light::direction() const { return transform().forward(); }

}  // namespace engine
