#pragma once
// The front end of drawing: turns the render world of a running scene into
// the records of a RenderFrame (meshes, camera passes, mirror reflections,
// particles, the light, the interface's triangles). Only a backend that
// draws calls it, so a run without drawing builds nothing.

#include <functional>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

class BaseRenderer;
class Engine;

struct FrameSettings {
    int width = 0, height = 0;  // the frame in pixels
    bool mirrors = true;        // draw mirror reflections
    float mirrorScale = 1.0f;   // a reflection's side, as a share of its mirror's TextureSize
    float sceneScale = 1.0f;    // the cameras' pictures, as a share of the frame's side (0.25 to 1)
    bool particles = true;      // draw particle effects
};

class FrameBuilder {
public:
    // Refills `out` for this frame. `buildUi`, when set, appends the
    // interface's triangles after the scene's records are made.
    void Build(Engine& engine, const FrameSettings& settings, const std::function<void(DrawList2D&)>& buildUi,
               RenderFrame& out);

private:
    struct MirrorRenderer {
        const BaseRenderer* renderer;
        uint32_t record;
    };
    // Kept between frames so that building allocates nothing once warm.
    std::vector<const void*> mirrorObjects_;  // sorted, for look-up
    std::vector<MirrorRenderer> mirrorRenderers_;
    std::vector<const Camera*> cameras_;
};

}  // namespace engine
