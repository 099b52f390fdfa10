#pragma once
// The drawing service: a desktop window (or SDL's offscreen surface) with an
// OpenGL 3.3 context, the scene drawn by every enabled camera in depth order,
// the user interface on top, screen captures, and desktop input fed to the
// input service. When no GL context can be made, or drawing is turned off,
// a null renderer stands in: the game runs the same and nothing is drawn.
//
// It is installed before the InputSystem (engine/services): it feeds the
// input of a frame in its own BeginFrame, which the input service then
// applies in its BeginFrame.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/backend/WindowPlace.h"
#include "engine/core/Engine.h"
#include "engine/render/DrawList2D.h"

namespace engine {

class Camera;
class Material;
struct RgbaImage;

struct RendererSettings {
    int width = 1280;
    int height = 720;
    std::string title = "Salon";
    bool headless = false;    // SDL's offscreen driver instead of a window
    bool noRender = false;    // the null renderer
    bool acceptInput = true;  // feed mouse and keyboard to the input service
    bool vsync = false;
    // Where an earlier run left the window; checked against the displays
    // before use. Without it the window opens centred at width x height,
    // grown on a dense display.
    std::optional<WindowPlace> place;
};

struct RenderStats {
    int drawCalls = 0;  // last frame, scene and interface
    int uiDrawCalls = 0;
    int cameras = 0;
    int triangles = 0;
    int batchRebuilds = 0;  // merged batches rebuilt last frame
    int culled = 0;         // batches and meshes left undrawn last frame, outside every view they were in
    int sceneWidth = 0, sceneHeight = 0;  // the pixels the cameras drew last frame
    // GL objects alive after the last frame: buffers, textures, vertex arrays.
    long glBuffers = 0, glTextures = 0, glVertexArrays = 0;
    // Scene draw calls of the last frame per material and camera.
    std::map<std::pair<const Material*, const Camera*>, int> perMaterialAndCamera;
    int maxPerMaterialAndCamera() const;
};

class Renderer : public Subsystem {
public:
    Renderer(Engine& engine, const RendererSettings& settings);
    ~Renderer() override;

    // The engine's renderer, or null (logged once) when none is installed.
    static Renderer* Of(Engine& engine) { return engine.Service<Renderer>(); }

    // True for the stand-in that draws nothing.
    bool isNull() const;
    // Why the GL path is not in use (empty when it is).
    const std::string& fallbackReason() const;

    // Builds the interface's triangles for the frame; called once per frame
    // after the scene is drawn.
    std::function<void(DrawList2D&)> buildUi;
    void SetUiBuilder(std::function<void(DrawList2D&)> build) { buildUi = std::move(build); }

    // Writes the screen of this frame, as drawn, to `fileName` in the data
    // folder at the end of the frame, and emits a "screenshot" trace line.
    void CaptureScreenshot(const std::string& fileName);
    // Writes the last drawn frame to `path` (any path) as PNG.
    bool SaveLastFrame(const std::string& path);
    // The last drawn frame, rows top to bottom; false before the first frame.
    bool ReadLastFrame(RgbaImage& out);

    const RenderStats& stats() const;

    // The window's place now, to keep for the next run; false without a
    // window (headless, nothing drawn).
    bool windowPlace(WindowPlace& out) const;

    void BeginFrame() override;
    void Render() override;
    void AfterEndOfFrame() override;
    void Shutdown() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
