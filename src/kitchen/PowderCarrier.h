#pragma once
// A pack of powder (flour). Pouring it lets its pile drop out at once: the
// pile shows, and from the next frame falls under physics, detached from
// the pack, as a free ingredient on the worked-items layer.

#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "src/kitchen/Carrier.h"

namespace engine {
class GameObject;
}

namespace salon {

class PowderCarrier : public Carrier {
public:
    engine::Ref<engine::Transform> pile;  // inactive, kinematic, its Ingredient disabled
    engine::Ref<engine::GameObject> DummySurface;
    float delay = 0.0f;
    engine::EventList<> OnPour;

    void Pour(bool status) override;

private:
    engine::Sequence Release();
    engine::SequenceHandle pending_;
};

}  // namespace salon
