#include "engine/backend/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/backend/GlFunctions.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

int MapKey(SDL_Keycode k) {
    if (k >= 'a' && k <= 'z') return static_cast<int>(k);
    if (k >= '0' && k <= '9') return static_cast<int>(k);
    if (k >= 32 && k < 127) return static_cast<int>(k);
    switch (k) {
        case SDLK_BACKSPACE:
            return kKeyBackspace;
        case SDLK_TAB:
            return kKeyTab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return kKeyReturn;
        case SDLK_ESCAPE:
            return kKeyEscape;
        case SDLK_LEFT:
            return kKeyLeft;
        case SDLK_RIGHT:
            return kKeyRight;
        case SDLK_UP:
            return kKeyUp;
        case SDLK_DOWN:
            return kKeyDown;
        case SDLK_LSHIFT:
            return kKeyLeftShift;
        case SDLK_RSHIFT:
            return kKeyRightShift;
        case SDLK_LCTRL:
            return kKeyLeftCtrl;
        case SDLK_RCTRL:
            return kKeyRightCtrl;
        case SDLK_LALT:
            return kKeyLeftAlt;
        case SDLK_RALT:
            return kKeyRightAlt;
        case SDLK_DELETE:
            return kKeyDelete;
        default:
            break;
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) return kKeyF1 + static_cast<int>(k - SDLK_F1);
    return kKeyNone;
}

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const RendererSettings& settings, std::string& error) {
    if (settings.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Video stays up for the rest of the process once started: shutting it
    // down unloads the GL driver, and each reload costs time and leaves the
    // driver's own allocations unaccounted for.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return false;
    }
    // The GL library is loaded once and kept: closing the last window would
    // otherwise unload the driver and load it again for the next one.
    static bool glLoaded = false;
    if (!glLoaded) {
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            error = std::string("no OpenGL library: ") + SDL_GetError();
            return false;
        }
        glLoaded = true;
    }
    const char* drv = SDL_GetCurrentVideoDriver();
    driver_ = drv ? drv : "";
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (settings.headless) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (!window_) {
        error = std::string("no window could be made (") + driver_ + "): " + SDL_GetError();
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 context (") + driver_ + "): " + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    const char* missing = nullptr;
    if (!gl::Load(&SDL_GL_GetProcAddress, &missing)) {
        error = std::string("OpenGL entry point ") + (missing ? missing : "?") + " is missing";
        Close();
        return false;
    }
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    if (!settings.headless) SDL_StartTextInput();
    return true;
}

void SdlWindow::Close() {
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void SdlWindow::DrawableSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void SdlWindow::SetSize(int w, int h, bool fullScreen) {
    if (!window_) return;
    if (fullScreen != fullScreen_) {
        SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        fullScreen_ = fullScreen;
    }
    if (!fullScreen) SDL_SetWindowSize(window_, w, h);
}

void SdlWindow::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void SdlWindow::PollEvents(DesktopInput& input, bool acceptInput) {
    int w = 0, h = 0;
    DrawableSize(w, h);
    auto toScreen = [&](int x, int y) { return Vec2{static_cast<float>(x), static_cast<float>(h - 1 - y)}; };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                input.Quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    DrawableSize(w, h);
                    input.Resize(w, h);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    input.ReleaseAll();
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    input.Quit();
                }
                break;
            default:
                break;
        }
        if (!acceptInput) continue;
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                DesktopInput::Button b = e.button.button == SDL_BUTTON_LEFT    ? DesktopInput::Button::Left
                                         : e.button.button == SDL_BUTTON_RIGHT ? DesktopInput::Button::Right
                                                                               : DesktopInput::Button::Middle;
                input.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, toScreen(e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEMOTION:
                input.MouseMove(toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL:
                input.Wheel(e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!e.key.repeat) input.Key(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                input.Text(e.text.text);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
