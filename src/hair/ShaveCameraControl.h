#pragma once
// A shaving camera that keeps looking at its target and slides sideways with
// the on-screen touch pad.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "src/hair/ShaveCameraProperties.h"

namespace salon {

class ShaveCameraControl : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    ShaveCameraProperties properties;

    void FixedUpdate() override;
};

}  // namespace salon
