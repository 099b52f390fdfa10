#pragma once
// Dresses a spawned customer in a random top and a random bottom, so the
// same template does not look the same every time.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace salon {

class RandomClothes : public engine::Component {
public:
    std::vector<engine::MaterialPtr> tops;
    std::vector<engine::MaterialPtr> bottoms;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> bodytops;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> bodybottoms;

    void Start() override;

private:
    void Dress(const std::vector<engine::MaterialPtr>& choices,
               std::vector<engine::Ref<engine::SkinnedMeshRenderer>>& parts, const char* what);
};

}  // namespace salon
