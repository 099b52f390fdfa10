#pragma once
// Keeps a stream hanging straight down from where it leaves its container,
// however the hand tilts the container: the object keeps its place on the
// spout but takes a fixed world rotation.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace salon::content {

class HangDown : public engine::Component {
public:
    engine::Vec3 worldEuler;  // the rotation it keeps, in world Euler angles

    void Start() override;
    void LateUpdate() override;
};

}  // namespace salon::content
