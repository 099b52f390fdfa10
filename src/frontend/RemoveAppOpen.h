#pragma once
// On a button that leaves the app on purpose (a store or social page): its
// press tells the ad service, so the player's return brings no app-open
// advert.

#include "engine/core/Component.h"

namespace salon {

class RemoveAppOpen : public engine::Component {
public:
    void Start() override;
};

}  // namespace salon
