#pragma once
// The drawable part of the running scene: every active and enabled renderer,
// camera, light, particle system, mirror and snapshot camera registers itself here when it is
// enabled and leaves when it is disabled or destroyed, so the drawing backend
// walks short lists instead of the whole object tree each frame.

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class BaseRenderer;
class Camera;
class Light;
class ParticleSystem;
class MirrorScript;
class SnapshotCamera;

class RenderWorld : public Subsystem {
public:
    // The engine's render world, or null (logged once) when none is installed.
    static RenderWorld* Of(Engine& engine) { return engine.Service<RenderWorld>(); }
    // The engine's render world when it has one (never adds).
    static RenderWorld* Find(Engine& engine) { return engine.Get<RenderWorld>(); }

    Color ambientLight{0.35f, 0.35f, 0.38f, 1.0f};

    // Whether frames are drawn at all: false while the renderer that draws
    // nothing stands in. Work that changes only what is seen may skip itself
    // when nothing is drawn.
    bool drawsFrames() const { return drawsFrames_; }
    void SetDrawsFrames(bool drawn) { drawsFrames_ = drawn; }
    // Whether frames are drawn and an enabled camera is within `distance`
    // of a point.
    bool CameraWithin(const Vec3& point, float distance) const;

    const std::vector<BaseRenderer*>& renderers() const { return renderers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    const std::vector<MirrorScript*>& mirrors() const { return mirrors_; }
    const std::vector<SnapshotCamera*>& snapshotCameras() const { return snapshots_; }

    // Registration; each object keeps its own slot so leaving is O(1).
    void Add(BaseRenderer& r);
    void Remove(BaseRenderer& r);
    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);
    void Add(MirrorScript& m);
    void Remove(MirrorScript& m);
    void Add(SnapshotCamera& s);
    void Remove(SnapshotCamera& s);

    // A fresh id for a renderer; ids are never reused, so cached draw data
    // keyed by them cannot be confused with a newer renderer.
    uint64_t NextDrawId() { return ++lastDrawId_; }

    void Shutdown() override;

private:
    std::vector<BaseRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<MirrorScript*> mirrors_;
    std::vector<SnapshotCamera*> snapshots_;
    uint64_t lastDrawId_ = 0;
    bool drawsFrames_ = true;
};

}  // namespace engine
