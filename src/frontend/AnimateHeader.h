#pragma once
// A header image that alternates between two sprites every half second of
// game time while it is enabled.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {
class Image;
}

namespace salon {

class AnimateHeader : public engine::Component {
public:
    std::vector<engine::SpritePtr> headerSprites;
    bool spriteOne = true;
    engine::Ref<engine::Image> image;

    void Animate();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace salon
