#pragma once
// Hides the styling pieces a few seconds after the style appears: the player
// sees the target briefly, then reveals it again with the styling tools.

#include "engine/core/Component.h"

namespace salon {

class DisableMeshOfChildren : public engine::Component {
public:
    void Start() override;

private:
    void DisableMeshes();
};

}  // namespace salon
