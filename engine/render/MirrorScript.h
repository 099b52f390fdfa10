#pragma once
// Settings of a planar mirror. Put it on a quad that has a MeshRenderer: the
// renderer draws the scene reflected about the quad's plane into a square
// texture of TextureSize pixels and shows it on the quad. Low quality turns
// the reflection off and the quad shows its own material.

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class MirrorScript final : public Component {
public:
    ~MirrorScript() override;

    int MaximumPerPixelLights = 2;
    int TextureSize = 768;
    float ClipPlaneOffset = 0.07f;
    float FarClipPlane = 1000.0f;
    uint32_t ReflectLayers = 0xffffffffu;
    // The plane's normal is the quad's forward axis (else its up axis).
    bool NormalIsForward = true;
    bool AddFlareLayer = false;
    // Aspect of the reflection's view; 0 takes the viewing camera's.
    float AspectRatio = 0.0f;
    // Whether mirrors show up in the reflections of mirrors.
    bool MirrorRecursion = false;

    void OnEnable() override;
    void OnDisable() override;

    int32_t worldSlot = -1;
};

}  // namespace engine
