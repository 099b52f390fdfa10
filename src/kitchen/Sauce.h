#pragma once
// A squeezable sauce bottle (the same object is a Pickable). Squeezed, it
// shows its stream of particles and the stream's two triggers, drawn with
// the world, and runs down until it is nearly empty, when it stops itself.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
}

namespace salon {

class Sauce : public engine::Component {
public:
    std::string Name;
    bool Pouring = false;
    float Quantity = 1.0f;
    float EjectionSpeed = 0.1f;  // sauce that leaves per second while squeezed
    float viscosity = 0.0f;
    engine::Ref<engine::GameObject> StreamParticles;
    engine::Ref<engine::Transform> SauceObject;
    engine::Color SauceColor;
    engine::Ref<engine::GameObject> StreamTrigger;
    engine::Ref<engine::GameObject> LeftStreamTrigger;
    bool leveling = false;

    void PourSauce(bool status);

private:
    engine::Sequence Drain();
    engine::SequenceHandle drain_;
};

}  // namespace salon
