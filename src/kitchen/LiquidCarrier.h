#pragma once
// A jug of liquid. Once picked it watches for the tilt that brings the
// liquid up to the spout; when it is then poured, a stream runs: its
// texture scrolls down to reach the container, flows, and its tail leaves
// when the pour stops. The amount drains while the stream runs and the
// surface sinks with it. Running dry before the target container is full
// tells the player the liquid was wasted.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/render/Material.h"
#include "src/kitchen/Carrier.h"

namespace engine {
class AudioSource;
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace salon {

class Lid;
class LiquidGrow;
class LiquidSurface;

class LiquidCarrier : public Carrier {
public:
    int LiquidInd = 0;
    float liquidAmount = 1.0f;
    engine::Ref<Lid> lid;
    engine::Ref<LiquidSurface> surface;
    engine::Ref<engine::MeshRenderer> streamMesh;
    engine::Ref<engine::GameObject> streamParticles;
    engine::Vec3 BasePosition;
    float streamStartSpeed = 0.5f;
    float streamEndSpeed = 0.5f;
    float StreamMiddleSpeed = 1.0f;
    float middleThresholdValue = 0.5f;
    float startDropAmnt = 0.0f;
    float middleDropAmnt = 0.0f;
    float endDropAmnt = 0.0f;
    engine::Ref<LiquidGrow> LiquidWastageChecker;
    engine::MaterialPtr streamMaterial;
    engine::Vec2 textureOffset;
    float initAmount = 0.0f;
    engine::Vec3 initSurfacePosition;
    engine::Vec3 curSurfacePosition;
    engine::Ref<engine::AudioSource> source;

    void Pour(bool status) override;
    // Bound to the carrier's picked event.
    void OnContainerPicked();

    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    engine::Sequence PourWatch();
    engine::Sequence Stream();
    void ApplyOffset();
    void Drain(float rate);
    engine::SequenceHandle watch_;
    bool emptyHandled_ = false;
};

}  // namespace salon
