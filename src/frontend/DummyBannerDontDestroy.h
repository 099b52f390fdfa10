#pragma once
// Keeps its object (the ad service's canvas) alive across scene loads.

#include "engine/core/Component.h"

namespace salon {

class DummyBannerDontDestroy : public engine::Component {
public:
    void Awake() override;
};

}  // namespace salon
