/*
 * Supplies the clippings burst as a template: its function builds one object with a fully
 * configured, self-starting, one-shot particle system each time it runs.
 */
#include "content/salon/FallingHair.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace salon::content {

engine::Template FallingHairTemplate() {
    return engine::Template{"FallingHair", [](engine::Engine& e) -> engine::GameObject* {
                                // Static, so the first copy creates the material and later copies
                                // share it.
                                static const engine::MaterialPtr clippings = std::make_shared<engine::Material>(
                                    "Clippings", engine::ShadingKind::Unlit, engine::Color{0.16f, 0.11f, 0.08f, 1});
                                engine::GameObject* o = e.CreateObject("FallingHair");
                                auto* ps = o->AddComponent<engine::ParticleSystem>();
                                ps->loop = false;
                                ps->playOnAwake = true;
                                ps->duration = 0.2f;
                                ps->emissionRate = 0.0f;
                                // With the steady rate at zero, particles come from this burst
                                // alone: 10 at time 0, within the cap of 16.
                                ps->bursts = {{0.0f, 10}};
                                // Outlasts the 0.2 s duration, so clippings keep falling after
                                // emission has ended.
                                ps->startLifetime = 1.4f;
                                ps->startSpeed = 0.25f;
                                ps->startSize = 0.012f;
                                ps->shapeAngle = 50.0f;
                                ps->shapeRadius = 0.02f;
                                ps->gravityModifier = 0.15f;
                                // Clippings already in the air keep their own path if the object
                                // moves.
                                ps->worldSpace = true;
                                ps->maxParticles = 16;
                                ps->material = clippings;
                                return o;
                            }};
}

}  // namespace salon::content
