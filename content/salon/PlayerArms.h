#pragma once
// The barber's own hands and forearms as the player sees them: a modelled
// hand (palm, four jointed fingers, a thumb, nails) at the end of a forearm
// in a sleeve, in place of the rig's plain boxes. The forearm starts from
// an elbow below and beside the view, so a hand that reaches out draws its
// arm in from the screen's edge rather than past the lens. The fingers
// follow what the hand does: relaxed at rest, spread while it reaches,
// closed round what it holds.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"

namespace engine {
class Animator;
class MeshFilter;
}  // namespace engine

namespace salon {
class ArmsRig;
class ChefController;
}  // namespace salon

namespace salon::content {

enum class HandShape { Relaxed, Open, Grip };

// The shared hand meshes (palm centre at the origin, fingers along +z, the
// back of the hand up), built once a run; `left` mirrors them.
const engine::MeshPtr& HandMesh(HandShape shape, bool left);
// A forearm in its sleeve along z from -0.5 (elbow) to 0.5 (wrist), as the
// rig stretches its limbs: one unit long, radii in metres.
const engine::MeshPtr& ForearmMesh();

// Dresses a walking rig: hand and forearm meshes, the skin, the elbows.
void DressArms(ArmsRig& rig);

// Shapes each hand's fingers for what the hand is doing. Sits on the rig.
class HandPoses : public engine::Component {
public:
    engine::Ref<ChefController> hands;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::MeshFilter> rightHand, leftHand;

    void LateUpdate() override;

private:
    HandShape shown_[2] = {HandShape::Relaxed, HandShape::Relaxed};
};

}  // namespace salon::content
