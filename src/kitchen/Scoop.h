#pragma once
// An ice-cream scoop (the same object is a Pickable, with a trigger). It
// fills as soon as it touches a tub's filling zone, taking the zone's look,
// and lets a free ball of the food fall when it is emptied.

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace salon {

class Scoop : public engine::Component {
public:
    bool fill = false;
    engine::Ref<engine::GameObject> ScoobBall;
    engine::Template FallingScoop;
    engine::Vec3 rightHandOffset;
    engine::Vec3 leftHandOffset;

    void MakeScoopFall();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace salon
