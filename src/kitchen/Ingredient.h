#pragma once
// Marks prepared food by name (a chopped bunch, a poured pile of powder).
// It is enabled while the food lies free in the scene and disabled while a
// hand carries it, so whatever looks for ingredients in a dish finds only
// those that were put down.

#include <string>

#include "engine/core/Component.h"

namespace salon {

class Ingredient : public engine::Component {
public:
    std::string name;

    void EnableMe();
    void DisableMe();
};

}  // namespace salon
