#pragma once
// Dresses every body part in one material: a random one, or the one the
// scene chose.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace salon {

class DifferentCloths : public engine::Component {
public:
    std::vector<engine::MaterialPtr> materials;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> bodyParts;
    bool random = false;
    int randomNo = 0;

    void Start() override;
};

}  // namespace salon
