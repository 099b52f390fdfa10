#pragma once
// The SDL window and its OpenGL context, and the translation of SDL events
// into desktop input. Private to the backend.

#include <string>

#include "engine/backend/DesktopInput.h"

struct SDL_Window;

namespace engine {

struct RendererSettings;

class SdlWindow {
public:
    ~SdlWindow();
    // Opens the window and makes a GL 3.3 core context current. False with
    // `error` set when any step fails; everything made so far is released.
    bool Open(const RendererSettings& settings, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Drains the event queue into `input` (mouse, keys, text, resize, quit).
    void PollEvents(DesktopInput& input, bool acceptInput);
    void Swap();
    // Drawable size in pixels.
    void DrawableSize(int& w, int& h) const;
    // Applies a requested resolution or full-screen state.
    void SetSize(int w, int h, bool fullScreen);
    const std::string& driver() const { return driver_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullScreen_ = false;
    std::string driver_;
};

}  // namespace engine
