#pragma once
// A camera that draws a few chosen renderers into a texture once, when asked,
// rather than every frame: a portrait on a card, a thumbnail. It looks along
// its object's forward axis from the object's place, with the scene's light.
// Its subjects are drawn whether their renderers are enabled or not and
// whatever their layer, a skinned mesh at rest (no blend shape applied), and
// nothing else of the scene is: what it shows need not be in view, or shown
// at all, in the scene. The texture keeps its own pixels until the next drawn
// frame draws the picture over them, and for good where frames are not drawn,
// so it always shows something.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class BaseRenderer;

class SnapshotCamera final : public Component {
public:
    ~SnapshotCamera() override;

    TexturePtr targetTexture;    // drawn at its own size
    float fieldOfView = 30.0f;   // vertical, degrees
    float nearClipPlane = 0.05f;
    float farClipPlane = 20.0f;
    Color backgroundColor{0.86f, 0.93f, 0.98f, 1.0f};
    std::vector<Ref<BaseRenderer>> subjects;

    // Asks the next drawn frame for the picture; asking again before it is
    // drawn still draws it once.
    void Render() { pending_ = true; }
    bool pending() const { return pending_; }
    // The frame that draws the picture takes the request.
    void TakeRequest() { pending_ = false; }

    void OnEnable() override;
    void OnDisable() override;

    int32_t worldSlot = -1;

private:
    bool pending_ = false;
};

}  // namespace engine
