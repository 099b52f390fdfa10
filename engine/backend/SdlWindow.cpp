/*
 * Owns the SDL window, its OpenGL context and the opened game controllers, and turns SDL events
 * into calls on DesktopInput. Open starts video, loads the GL library, picks a size and position,
 * then makes the window, the context and the GL entry points in that order; Close undoes the
 * window and context but leaves video running. PollEvents drains the event queue, converting
 * window points with y down into drawable pixels with y up. The last ordinary window rectangle is
 * kept apart from the full-screen flag, so Place can report both.
 */
#include "engine/backend/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/backend/GlFunctions.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {

// Printable ASCII keeps its own code. Backspace, Tab, Return and Escape lie below 32 and Delete is
// 127, so those reach the switch, as do the keys SDL numbers far above ASCII. Both Enter keys
// become one, and a key without a mapping gives kKeyNone.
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
        case SDLK_HOME:
            return kKeyHome;
        case SDLK_END:
            return kKeyEnd;
        default:
            break;
    }
    // SDL numbers F1 to F12 in a row, so F5 gives kKeyF1 + 4; the engine's codes from kKeyF1 on
    // must stay in a row too.
    if (k >= SDLK_F1 && k <= SDLK_F12) return kKeyF1 + static_cast<int>(k - SDLK_F1);
    return kKeyNone;
}

// kKeyNone tells PollEvents to drop the button, so a new case here is enough to pass one more
// button on.
int MapPadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return kKeyPadA;
        case SDL_CONTROLLER_BUTTON_B:
            return kKeyPadB;
        case SDL_CONTROLLER_BUTTON_X:
            return kKeyPadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return kKeyPadY;
        case SDL_CONTROLLER_BUTTON_BACK:
            return kKeyPadBack;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return kKeyPadGuide;
        case SDL_CONTROLLER_BUTTON_START:
            return kKeyPadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return kKeyPadLeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return kKeyPadRightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return kKeyPadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return kKeyPadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return kKeyPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return kKeyPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return kKeyPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return kKeyPadRight;
        default:
            return kKeyNone;  // paddles and the like have no use in the game
    }
}

// An SDL controller axis as the game reads it: sticks -1..1 with up
// positive, triggers 0..1.
bool MapPadAxis(Uint8 axis, Sint16 value, DesktopInput::PadAxis& out, float& v) {
    // The raw range is lopsided: -32768 / 32767 is slightly below -1, so the low end is clamped,
    // while 32767 gives exactly 1.
    const float n = std::max(-1.0f, static_cast<float>(value) / 32767.0f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            out = DesktopInput::PadAxis::LeftX;
            v = n;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            out = DesktopInput::PadAxis::LeftY;
            // SDL's stick y grows downward, so a stick pushed fully up, -32768, becomes -1 and
            // then 1.
            v = -n;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            out = DesktopInput::PadAxis::RightX;
            v = n;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            out = DesktopInput::PadAxis::RightY;
            v = -n;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            out = DesktopInput::PadAxis::LeftTrigger;
            v = std::max(0.0f, n);
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            out = DesktopInput::PadAxis::RightTrigger;
            v = std::max(0.0f, n);
            return true;
        default:
            return false;
    }
}

// How many times denser than a common 96 dpi desktop the first display is,
// in quarter steps; 1 when it cannot tell or is not denser.
float DisplayDensity() {
    float dpi = 0;
    if (SDL_GetNumVideoDisplays() < 1 || SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0) return 1.0f;
    // Displays may report nonsense sizes; a figure outside 24 to 1200 dpi, or not finite, counts
    // as an ordinary desktop.
    if (!std::isfinite(dpi) || dpi < 24.0f || dpi > 1200.0f) return 1.0f;
    // 144 dpi gives 1.5; 110 dpi gives 1.146, which rounds to 1.25; 72 dpi gives 0.75, raised to
    // 1.
    return std::max(1.0f, std::round(dpi / 96.0f * 4.0f) / 4.0f);
}

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

// On failure the reason is in error. Steps that fail once SDL_CreateWindow has been called go
// through Close, so no half-made window or context stays behind; video and the GL library stay
// loaded for a later try.
bool SdlWindow::Open(const RendererSettings& settings, std::string& error) {
    // SDL reads this hint when video starts, so it must be set before the init below and changes
    // nothing if video is already running.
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
    // The flag is set only after success, so a failed load is tried again at the next Open.
    if (!glLoaded) {
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            error = std::string("no OpenGL library: ") + SDL_GetError();
            return false;
        }
        glLoaded = true;
    }
    const char* drv = SDL_GetCurrentVideoDriver();
    driver_ = drv ? drv : "";
    // These attributes shape the window's pixel format as well as the context, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // The scene and interface are drawn into framebuffers of our own and
    // copied to the window to be shown; a window that is never shown needs
    // neither a back buffer nor depth (at 1280x720, 7 MB saved).
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, settings.headless ? 0 : 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, settings.headless ? 0 : 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // With ALLOW_HIGHDPI the drawable can have more pixels than the window has points, so sizes
    // and positions in the two units must not be mixed; ToScreen converts between them.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.headless) flags |= SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = settings.width, height = settings.height;
    const float density = DisplayDensity();
    bool full = false;
    if (settings.place && !settings.headless) {
        if (Reachable(*settings.place)) {
            x = settings.place->x;
            y = settings.place->y;
            width = settings.place->width;
            height = settings.place->height;
            full = settings.place->fullScreen;
        } else {
            Log::Warning("window: the stored place " + std::to_string(settings.place->width) + "x" +
                         std::to_string(settings.place->height) + " at " + std::to_string(settings.place->x) + "," +
                         std::to_string(settings.place->y) +
                         " is off every display now; the window opens centred on the first");
            // Only the position is given up: size and full screen still follow the stored place,
            // while x and y keep their centred defaults.
            width = settings.place->width;
            height = settings.place->height;
            full = settings.place->fullScreen;
        }
    } else if (!settings.headless && density > 1.0f) {
        // A first window on a dense display is grown so that it shows as
        // big as on a common one, as far as the display has room.
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // The window may take at most nine tenths of the usable area. For 1280x720 at density
            // 2 with 2560x1400 usable, the width allows 1.8 and the height 1.75, so it grows by
            // 1.75 to about 2240x1260.
            const float room = std::min(0.9f * static_cast<float>(usable.w) / static_cast<float>(width),
                                        0.9f * static_cast<float>(usable.h) / static_cast<float>(height));
            // The floor of 1 means that a display with too little room leaves the asked size as it
            // is, never smaller.
            const float grow = std::max(1.0f, std::min(density, room));
            width = static_cast<int>(static_cast<float>(width) * grow);
            height = static_cast<int>(static_cast<float>(height) * grow);
        }
    }
    // The density is passed on as dpi, 1.5 becoming 144, whether or not the window was grown. A
    // headless run leaves the Screen value alone, so it does not depend on the machine's display.
    if (!settings.headless) Screen::SetDpi(96.0f * density);
    window_ = SDL_CreateWindow(settings.title.c_str(), x, y, width, height, flags);
    if (!window_) {
        // The SDL error is read before Close, whose own SDL calls could replace it.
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
    // Entry points are looked up, and the swap interval is set, for the current context, so this
    // has to come before both.
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    const char* missing = nullptr;
    if (!gl::Load(&SDL_GL_GetProcAddress, &missing)) {
        error = std::string("OpenGL entry point ") + (missing ? missing : "?") + " is missing";
        Close();
        return false;
    }
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    // Keys are keys until a text field takes them (FollowTextEditing).
    headless_ = settings.headless;
    SDL_StopTextInput();
    // Set to match the call above, because FollowTextEditing calls SDL only when this flag differs
    // from what it wants.
    textInput_ = false;
    fullScreen_ = false;
    // Taken before any switch to full screen: from then on this method returns early, and
    // windowed_ would have no rectangle from this window to keep.
    NoteWindowedPlace();
    if (full) {
        // Full screen starts at the desktop's own size, not the stored window size. If the display
        // cannot tell its size, the window stays an ordinary one.
        int dw = 0, dh = 0;
        if (DisplaySize(dw, dh)) SetSize(dw, dh, true);
    }
    // Controllers only matter to a window that takes input. Those already
    // plugged in are announced by SDL as added, like those plugged in later.
    if (settings.acceptInput && !controllersStarted_) {
        // Failure here is only a warning and the window still opens. The flag then stays false, so
        // the next Open tries again.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            controllersStarted_ = true;
        else
            Log::Warning(std::string("window: game controllers cannot be used: ") + SDL_GetError());
    }
    return true;
}

// Takes SDL's device index, which is good only for opening the controller. Later events name it by
// its instance id, so that is what gets stored and compared.
void SdlWindow::ControllerAdded(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("window: a game controller was plugged in but cannot be opened: ") + SDL_GetError());
        return;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    for (const auto& c : controllers_)
        if (c.id == id) {
            SDL_GameControllerClose(pad);  // opened twice: SDL counts the opens
            return;
        }
    const char* name = SDL_GameControllerName(pad);
    controllers_.push_back({pad, id, name ? name : "game controller"});
    Log::Info("window: game controller connected: " + controllers_.back().name);
}

// Here id is the instance id, not a device index. The input is told even when no entry matches, so
// that nothing of that pad stays held there.
void SdlWindow::ControllerRemoved(int id, DesktopInput& input) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (it->id != id) continue;
        Log::Info("window: game controller disconnected: " + it->name);
        SDL_GameControllerClose(it->handle);
        // Erasing invalidates the iterator, so the loop must end here; ControllerAdded keeps ids
        // unique, so there is no second match to find.
        controllers_.erase(it);
        break;
    }
    input.PadRemoved(id);
}

void SdlWindow::CloseControllers() {
    for (const auto& c : controllers_) SDL_GameControllerClose(c.handle);
    controllers_.clear();
}

// Scales window points to drawable pixels and turns y upward from the bottom row. With a 1280x720
// window and a 2560x1440 drawable, the point (100, 50) becomes (200, 1439 - 100) = (200, 1339). A
// size of zero gives a scale of 1 instead of a division by zero.
Vec2 SdlWindow::ToScreen(float x, float y) const {
    int w = 0, h = 0, pw = 0, ph = 0;
    if (window_) {
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GL_GetDrawableSize(window_, &pw, &ph);
    }
    // On a high-density display the drawable has more pixels than the
    // window has points.
    const float sx = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1.0f;
    return {x * sx, static_cast<float>(ph - 1) - y * sy};
}

// The context goes before the window it was made for. Each handle is cleared once freed, so
// calling this again, as the destructor does after a failed Open, does nothing more. The noted
// window place is left as it was, so Place still answers afterwards.
void SdlWindow::Close() {
    CloseControllers();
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

// Asks about the display the window is on, or the first one when there is no window. On false, w
// and h are left unchanged.
bool SdlWindow::DisplaySize(int& w, int& h) const {
    SDL_DisplayMode mode{};
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    // The desktop mode, not the current one: it stays the display's normal size even while full
    // screen has switched it to another.
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return false;
    w = mode.w;
    h = mode.h;
    return true;
}

// While full screen, the rectangle is still the last windowed one, so a later run can go back to
// it on leaving full screen.
WindowPlace SdlWindow::Place() const {
    WindowPlace p = windowed_;
    p.fullScreen = fullScreen_;
    return p;
}

// Remembers the rectangle of the ordinary window. PollEvents calls it on each move and size
// change, so states that should not be remembered have to be filtered out here.
void SdlWindow::NoteWindowedPlace() {
    if (!window_ || fullScreen_) return;
    // A maximized or minimized window reports a size or position the player did not choose, which
    // would overwrite the one to return to.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    // A size below the minimum drops the whole reading, position included, whereas values that are
    // too large are clamped below.
    if (w < WindowPlace::kMinSize || h < WindowPlace::kMinSize) return;
    windowed_.x = std::clamp(x, -WindowPlace::kMaxOffset, WindowPlace::kMaxOffset);
    windowed_.y = std::clamp(y, -WindowPlace::kMaxOffset, WindowPlace::kMaxOffset);
    windowed_.width = std::min(w, WindowPlace::kMaxSize);
    windowed_.height = std::min(h, WindowPlace::kMaxSize);
}

bool SdlWindow::Reachable(const WindowPlace& place) {
    // The strip along the top, where the title bar is grabbed, must show
    // on some display for the player to be able to move the window back.
    const SDL_Rect top{place.x, place.y, place.width, 32};
    // A failed count is negative, so the loop does not run and the place counts as unreachable.
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect bounds{}, seen{};
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        // The 64x16 piece must lie on a single display; parts on two are not added up. On a 1920
        // wide display at 0, a 1280 wide window at x = -1200 shows 80 and passes, while at -1250
        // it shows 30 and fails.
        if (SDL_IntersectRect(&top, &bounds, &seen) && seen.w >= 64 && seen.h >= 16) return true;
    }
    return false;
}

// Also used to change size while already in full screen: then only the display mode is set anew.
// Without a window nothing changes, not even the flag.
void SdlWindow::SetSize(int w, int h, bool fullScreen) {
    if (!window_) return;
    if (fullScreen) {
        // Full screen takes the display mode nearest the size asked for.
        SDL_DisplayMode want{}, got{};
        // Only the size is asked for; format and refresh rate stay zero, which lets SDL fall back
        // on those of the desktop.
        want.w = w;
        want.h = h;
        const int display = SDL_GetWindowDisplayIndex(window_);
        // The mode is set before full screen is entered, so that the switch goes straight to it.
        // With no mode near enough, full screen is still entered with the mode the window already
        // had.
        if (display >= 0 && SDL_GetClosestDisplayMode(display, &want, &got)) SDL_SetWindowDisplayMode(window_, &got);
        else Log::Warning("window: the display has no mode near " + std::to_string(w) + "x" + std::to_string(h));
        if (!fullScreen_) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
    } else {
        // Full screen is left first, so that the new size goes to the ordinary window.
        if (fullScreen_) SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, w, h);
    }
    fullScreen_ = fullScreen;
}

void SdlWindow::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

// Runs at the start of each PollEvents, so typed text is switched on before the events of that
// poll are read. It is never on for a headless window or one that takes no input.
void SdlWindow::FollowTextEditing(bool acceptInput, int drawableHeight) {
    const bool editing = acceptInput && !headless_ && Input::textEditing();
    if (editing != textInput_) {
        if (editing) SDL_StartTextInput();
        else SDL_StopTextInput();
        textInput_ = editing;
    }
    if (!editing || !window_) return;
    // The field's rectangle in window points, top-left origin, for the
    // input method's window (drawable pixels may be finer on a HiDPI screen).
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // Pixels to points, the reverse of ToScreen: a 1280 wide window with a 2560 wide drawable
    // gives 0.5.
    const float k = dw > 0 ? static_cast<float>(ww) / static_cast<float>(dw) : 1.0f;
    const Rect& a = Input::textEditingArea();
    // The area's y is its bottom edge measured from the bottom, while SDL wants the top edge from
    // the top. With a drawable 1440 high, y = 100 and height 40 give (1440 - 100 - 40) * 0.5 =
    // 650.
    SDL_Rect r{static_cast<int>(a.x * k), static_cast<int>((static_cast<float>(drawableHeight) - a.y - a.height) * k),
               static_cast<int>(a.width * k), static_cast<int>(a.height * k)};
    SDL_SetTextInputRect(&r);
}

// Each event passes two switches: the first handles quitting and window changes in every case, the
// second handles devices and runs only with acceptInput. Even a window that takes no input must be
// polled, or it could be neither closed nor resized.
void SdlWindow::PollEvents(DesktopInput& input, bool acceptInput) {
    int drawableWidth = 0, drawableHeight = 0;
    DrawableSize(drawableWidth, drawableHeight);
    FollowTextEditing(acceptInput, drawableHeight);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                input.Quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w = 0, h = 0;
                    // The event carries window points, so the size in pixels is asked for anew.
                    DrawableSize(w, h);
                    input.Resize(w, h);
                    NoteWindowedPlace();
                } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                    NoteWindowedPlace();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Once focus is gone, key releases go to another window. Without this, a key
                    // held while switching away would stay down.
                    input.ReleaseAll();
                    input.Focus(false);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    input.Focus(true);
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    // SDL also sends SDL_QUIT when the last window is closed, so Quit can be
                    // called twice for one click.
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
                // A touch screen's fingers also come as mouse events; the
                // fingers themselves are taken instead.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // Any button other than left and right counts as the middle one, the side buttons
                // included.
                DesktopInput::Button b = e.button.button == SDL_BUTTON_LEFT    ? DesktopInput::Button::Left
                                         : e.button.button == SDL_BUTTON_RIGHT ? DesktopInput::Button::Right
                                                                               : DesktopInput::Button::Middle;
                input.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                                  ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.MouseMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // preciseY carries the fractions of smooth wheels and touchpads; when it is zero,
                // the whole steps are used.
                input.Wheel(e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // A touchpad's fingers already move the pointer; only a
                // screen's fingers are touches.
                const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(e.tfinger.touchId);
                if (type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE) break;
                // Clamping does not remove a NaN, so such positions are dropped before they reach
                // it.
                if (!std::isfinite(e.tfinger.x) || !std::isfinite(e.tfinger.y)) break;
                int w = 0, h = 0;
                if (window_) SDL_GetWindowSize(window_, &w, &h);
                // Finger positions run from 0 to 1 across the window and are first turned into
                // points: at width 1280, x = 1 gives 1279, the last column, and not 1280, which
                // lies outside. ToScreen then makes pixels of them.
                const Vec2 at = ToScreen(std::clamp(e.tfinger.x, 0.0f, 1.0f) * static_cast<float>(std::max(w - 1, 0)),
                                         std::clamp(e.tfinger.y, 0.0f, 1.0f) * static_cast<float>(std::max(h - 1, 0)));
                if (e.type == SDL_FINGERDOWN) input.TouchDown(e.tfinger.touchId, e.tfinger.fingerId, at);
                else if (e.type == SDL_FINGERMOTION) input.TouchMove(e.tfinger.touchId, e.tfinger.fingerId, at);
                else input.TouchUp(e.tfinger.touchId, e.tfinger.fingerId, at);
                break;
            }
            case SDL_JOYDEVICEADDED:
                // This case only explains why a device does nothing. One with a known layout also
                // sends SDL_CONTROLLERDEVICEADDED, and that is where it gets opened.
                if (!SDL_IsGameController(e.jdevice.which)) {
                    const char* name = SDL_JoystickNameForIndex(e.jdevice.which);
                    Log::Warning(std::string("window: the joystick '") + (name ? name : "?") +
                                 "' has no game-controller layout that SDL knows, so it is not used "
                                 "(SDL_GAMECONTROLLERCONFIG can give it one)");
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // In the added event, which is a device index; in the removed, axis and button
                // events it is the instance id.
                ControllerAdded(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                ControllerRemoved(e.cdevice.which, input);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                DesktopInput::PadAxis axis{};
                float value = 0;
                if (MapPadAxis(e.caxis.axis, e.caxis.value, axis, value)) input.PadAxisMoved(e.caxis.which, axis, value);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (int key = MapPadButton(e.cbutton.button); key != kKeyNone)
                    input.PadButton(e.cbutton.which, key, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Keycode sym = e.key.keysym.sym;
                const Uint16 mod = e.key.keysym.mod;
                // F11 and Alt+Enter toggle full screen and are not keys of the game.
                if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
                    // Holding the keys toggles once. Repeats and the release are swallowed as
                    // well, so the game does not see half a key press.
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) input.AskFullScreenToggle();
                    break;
                }
                const bool paste = (sym == SDLK_v && (mod & KMOD_CTRL)) || (sym == SDLK_INSERT && (mod & KMOD_SHIFT));
                // Pasting needs a text field being edited. Key repeat is not checked here, so
                // holding the keys pastes again, and the key itself is still reported below.
                if (e.type == SDL_KEYDOWN && paste && textInput_ && SDL_HasClipboardText()) {
                    // Pasted text arrives as typed text; the field keeps what
                    // a line can hold of it.
                    if (char* clip = SDL_GetClipboardText()) {
                        input.Text(clip);
                        // SDL allocates the clipboard text for the caller, so it has to go back
                        // through SDL_free, not free or delete.
                        SDL_free(clip);
                    }
                }
                // Only real changes of a key are passed on, not the repeats SDL sends while it is
                // held.
                if (!e.key.repeat) input.Key(MapKey(sym), e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_TEXTINPUT:
                // Comes in addition to the key events and only while text input is on. This is the
                // text after layout and input method, which the key codes cannot give.
                input.Text(e.text.text);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
