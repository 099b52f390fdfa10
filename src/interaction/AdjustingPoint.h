#pragma once
// A trigger zone that catches a dropped object carrying AdjustMe. The catch
// stops the fall; a cloth (the apron) is then snapped onto the point's pose
// and the point's hint mesh is hidden.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Collider;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace salon {

class AdjustMe;

class AdjustingPoint : public engine::Component {
public:
    std::vector<engine::Ref<AdjustMe>> adjustingObjects;
    float delay = 0.0f;
    float speed = 0.1f;
    float duration = 0.1f;
    engine::EventList<> OnAdjustment;
    bool adjusted = false;
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Ref<AdjustMe> curObj;

    // Shows or hides the caught object, if there is one.
    void CurObjectActiveStatus(bool status);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    void Catch(engine::Collider& other, AdjustMe& obj);
    engine::Sequence Snap(float wait, engine::Ref<AdjustMe> obj);
    engine::Sequence SnapPosition(engine::Ref<engine::Transform> obj);
    engine::Sequence SnapRotation(engine::Ref<engine::Transform> obj);
    // Fraction of the snap covered after `elapsed` seconds.
    float Pace(float elapsed) const;
};

}  // namespace salon
