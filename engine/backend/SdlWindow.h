#pragma once
// The SDL window and its OpenGL context, and the translation of SDL events
// into desktop input. Private to the backend.

#include <string>
#include <vector>

#include "engine/backend/DesktopInput.h"
#include "engine/backend/WindowPlace.h"

struct SDL_Window;
struct _SDL_GameController;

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

    // Drains the event queue into `input` (mouse, touch screens, game
    // controllers coming and going, keys, text, resize, quit). Text input
    // (and an input method's window) is on only while a text field is being
    // edited; Ctrl+V or Shift+Insert then pastes.
    void PollEvents(DesktopInput& input, bool acceptInput);
    void Swap();
    // Drawable size in pixels.
    void DrawableSize(int& w, int& h) const;
    // Applies a requested resolution or full-screen state.
    void SetSize(int w, int h, bool fullScreen);
    const std::string& driver() const { return driver_; }
    // The size of the display the window is on, in pixels; false without one.
    bool DisplaySize(int& w, int& h) const;
    // The window's size and place as a window (kept while full screen) and
    // whether it is full screen.
    WindowPlace Place() const;

private:
    struct Controller {
        _SDL_GameController* handle;
        int id;  // the joystick instance id
        std::string name;
    };
    void ControllerAdded(int deviceIndex);
    void ControllerRemoved(int id, DesktopInput& input);
    void CloseControllers();
    // Window points to drawable pixels from the bottom-left corner.
    Vec2 ToScreen(float x, float y) const;
    // Notes the window's size and place while it is a window.
    void NoteWindowedPlace();
    // Where a stored place puts the window, or false when it would leave the
    // window's top strip off every display.
    static bool Reachable(const WindowPlace& place);

    SDL_Window* window_ = nullptr;
    std::vector<Controller> controllers_;
    bool controllersStarted_ = false;
    void* context_ = nullptr;
    bool fullScreen_ = false;
    bool headless_ = false;
    bool textInput_ = false;
    WindowPlace windowed_;
    std::string driver_;
    void FollowTextEditing(bool acceptInput, int drawableHeight);
};

}  // namespace engine
