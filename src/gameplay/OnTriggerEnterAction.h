#pragma once
// An area marker: when a collider with the marker's tag walks into its
// trigger volume, the marker runs its action and remembers that someone
// has arrived (triggerOnce), which the first-time walkthrough waits on.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace engine {
class Collider;
}

namespace salon {

class OnTriggerEnterAction : public engine::Component {
public:
    std::string Tag;
    bool triggerOnce = false;  // false until the first matching entry
    engine::EventList<> Action;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace salon
