#pragma once
// The spout of a liquid carrier: a trigger that tells whether the liquid's
// surface has come up to it (only then does a tilted jug let a stream go).

#include "engine/core/Component.h"

namespace salon {

class Lid : public engine::Component {
public:
    bool OverFlow = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace salon
