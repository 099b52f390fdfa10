#pragma once
// The OpenGL drawing of one frame's records: the pictures snapshot cameras
// asked for, into their textures; the scene of every camera (merged batches,
// meshes on their own, mirror reflections, particles) into an offscreen
// framebuffer, the interface on top, then out to the window.
// Private to the backend; needs a current GL 3.3 context.

#include <memory>
#include <string>

namespace engine {

struct RenderFrame;
struct RgbaImage;
struct RenderStats;

class GlScene {
public:
    GlScene();
    ~GlScene();
    GlScene(const GlScene&) = delete;
    GlScene& operator=(const GlScene&) = delete;

    // Compiles the shaders and makes the shared objects; false with `error`.
    bool Init(std::string& error);
    // Frees every GL object (the context must still be current).
    void Release();

    // Draws `frame` at w x h pixels into the frame buffer, once the frame
    // before it has been drawn.
    void DrawFrame(const RenderFrame& frame, int w, int h, RenderStats& stats);
    // Copies the frame to the window's back buffer.
    void PresentToWindow();
    // Hands the frame's commands to the driver; the next DrawFrame waits
    // until they are drawn.
    void EndFrame();
    // The frame as drawn, rows top to bottom.
    bool ReadFrame(RgbaImage& out);
    bool hasFrame() const;

    struct State;

private:
    std::unique_ptr<State> s_;
};

}  // namespace engine
