#pragma once
// The floor space in front of a station where the player stands to work it
// (the chopping board, the pizza). A trigger around it counts the player in.

#include "engine/core/Component.h"

namespace salon::content {

class StationZone : public engine::Component {
public:
    bool playerInside() const { return inside_ > 0; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    int inside_ = 0;
};

}  // namespace salon::content
