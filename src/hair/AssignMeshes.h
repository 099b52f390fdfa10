#pragma once
// A set-up aid: gives every mesh filter below the object the mesh of the
// mesh collider at the same place in the list of colliders below it, so the
// drawn hair matches the cut shapes.

#include "engine/core/Component.h"

namespace salon {

class AssignMeshes : public engine::Component {
public:
    void Assign();
};

}  // namespace salon
