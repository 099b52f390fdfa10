#pragma once
// Shows and hides companion objects (cut-scene props) together with its own
// object.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace salon {

class CutSceneObjectOnEnable : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> relatedObjects;

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetRelated(bool active);
};

}  // namespace salon
