#pragma once
// A simple CPU particle effect: particles are emitted at a rate and in
// bursts from the object, into a cone around its forward axis, fall with
// gravity, fade over their lifetime and are drawn as quads facing the camera.
// Simulation runs each frame on scaled time, so effects freeze while the game
// is paused.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
};

struct Particle {
    Vec3 position;  // world or local space, as the system simulates
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

class ParticleSystem final : public Component {
public:
    ~ParticleSystem() override;

    // Authored settings.
    float duration = 5.0f;  // one cycle, seconds
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;  // times 9.81 units/s² downwards
    float emissionRate = 10.0f;    // particles per second
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    float shapeAngle = 25.0f;  // half-angle of the emission cone, degrees
    float shapeRadius = 0.0f;  // emission from a disc of this radius
    bool worldSpace = false;   // particles stay where emitted when the object moves
    bool fadeOut = true;       // alpha falls to zero over the lifetime
    MaterialPtr material;      // null draws soft white quads

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles at once.
    void Emit(int count);
    // Advances the effect by `dt` seconds (what each frame does).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && (loop || time_ < duration); }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Where a particle is in the world, whatever the simulation space.
    Vec3 WorldPosition(const Particle& p) const;
    // The particle's colour as drawn (fade applied).
    Color DrawColor(const Particle& p) const;
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    int32_t worldSlot = -1;

private:
    void EmitOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    size_t nextBurst_ = 0;
};

}  // namespace engine
