#pragma once
// The liquid surface inside a carrier. While the carrier turns in the hand
// the surface keeps the heading it had when it was made; its visible mesh
// does too, unless the liquid has come up to the spout.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace salon {

class Lid;

class LiquidSurface : public engine::Component {
public:
    engine::Ref<Lid> lid;
    engine::Ref<engine::Transform> SurfaceMesh;
    engine::Quat initRotation;
    engine::Vec3 initEulerAngles;

    // Starts the leveller; a leveller started earlier gives way to it.
    void StartLevelSurface();

    void Awake() override;

private:
    engine::Sequence LevelSurface();
    engine::SequenceHandle leveller_;
};

}  // namespace salon
