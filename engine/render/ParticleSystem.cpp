#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/RenderWorld.h"

namespace engine {

ParticleSystem::~ParticleSystem() {
    if (worldSlot >= 0 && Engine::exists())
        if (auto* w = RenderWorld::Find(Engine::current())) w->Remove(*this);
}

void ParticleSystem::OnEnable() {
    if (auto* w = RenderWorld::Of(gameObject().engine())) w->Add(*this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // A pooled effect is reactivated somewhere else; it must not bring its
    // old particles along.
    Stop(true);
    if (auto* w = RenderWorld::Find(gameObject().engine())) w->Remove(*this);
}

void ParticleSystem::Update() { Simulate(gameObject().engine().deltaTime()); }

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    emitCarry_ = 0;
    nextBurst_ = 0;
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    Particle p;
    // A direction inside the cone about +z, uniform in solid angle.
    float cosMax = std::cos(Clamp(shapeAngle, 0.0f, 180.0f) * kDeg2Rad);
    float cz = 1.0f - Random::value() * (1.0f - cosMax);
    float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
    float phi = Random::value() * 2.0f * kPi;
    Vec3 dir{sz * std::cos(phi), sz * std::sin(phi), cz};
    float r = shapeRadius * std::sqrt(Random::value());
    float psi = Random::value() * 2.0f * kPi;
    Vec3 local{r * std::cos(psi), r * std::sin(psi), 0};
    if (worldSpace) {
        const Transform& t = transform();
        p.position = t.TransformPoint(local);
        p.velocity = t.TransformDirection(dir) * startSpeed;
    } else {
        p.position = local;
        p.velocity = dir * startSpeed;
    }
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0)) return;
    // Age and move the live particles first, so new ones start at the emitter.
    Vec3 gravity{0, -9.81f * gravityModifier, 0};
    if (!worldSpace) gravity = Quat::Inverse(transform().rotation()) * gravity;
    size_t keep = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        particles_[keep++] = p;
    }
    particles_.resize(keep);

    if (!playing_) return;
    float remaining = dt;
    // Cycles are walked one at a time so bursts fire once per cycle even when
    // a long frame spans a cycle's end.
    while (remaining > 0 && playing_) {
        float cycleLeft = std::max(duration, 1e-3f) - time_;
        float step = std::min(remaining, cycleLeft);
        float end = time_ + step;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end) Emit(bursts[nextBurst_++].count);
        emitCarry_ += std::max(0.0f, emissionRate) * step;
        // The small allowance keeps rounding in summed frame times from
        // dropping a particle that is due.
        int n = static_cast<int>(emitCarry_ + 1e-4f);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        time_ = end;
        remaining -= step;
        if (time_ >= std::max(duration, 1e-3f)) {
            if (loop) {
                time_ = 0;
                nextBurst_ = 0;
            } else {
                time_ = duration;
                break;
            }
        }
    }
    // A finished one-shot effect stops playing when its last particle dies.
    if (!loop && time_ >= duration && particles_.empty()) playing_ = false;
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return worldSpace ? p.position : transform().TransformPoint(p.position);
}

Color ParticleSystem::DrawColor(const Particle& p) const {
    Color c = p.color;
    if (fadeOut) c.a *= Clamp01(1.0f - p.age / p.lifetime);
    return c;
}

}  // namespace engine
