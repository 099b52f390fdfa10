/*
 * Ties the window, the scene drawing and the engine's screen and input state together for each
 * frame. BeginFrame polls events and settles the size, Render builds a frame record and draws it,
 * and AfterEndOfFrame writes the captures queued meanwhile from the frame last drawn. When the
 * window or the GL scene can't be set up, the object still works but draws nothing: the methods
 * check one flag and return early, and a stored reason explains why.
 */
#include "engine/backend/Renderer.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/backend/DesktopInput.h"
#include "engine/backend/GlScene.h"
#include "engine/backend/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/FrameBuilder.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Png.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines a macro for the address sanitizer, while Clang answers through __has_feature. That
// test sits in a nested #if because a compiler without it could not parse the expression.
#define SALON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SALON_ASAN 1
#endif
#endif
#if defined(SALON_ASAN)
#include <sanitizer/lsan_interface.h>
// Declares a scoped object, so leak tracking is off until the enclosing block ends.
#define SALON_DRIVER_ALLOCATIONS_IGNORED __lsan::ScopedDisabler driverAllocationsIgnored
// Mesa's software rasterizer keeps compiled shader variants until the
// process ends, and the X11 and D-Bus client libraries keep their connection
// caches; they are the libraries', not ours.
extern "C" const char* __lsan_default_suppressions() {
    // The leak checker looks this function up by name, hence the C linkage. Each line of the
    // string is one pattern, and the two literals join into libdbus-1.so.
    return "leak:libLLVM\nleak:swrast_dri.so\nleak:libgallium\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libdbus-"
           "1.so\nleak:libX11.so\n";
}
#else
#define SALON_DRIVER_ALLOCATIONS_IGNORED
#endif

namespace engine {

// Gives 0 when nothing was counted.
int RenderStats::maxPerMaterialAndCamera() const {
    int best = 0;
    for (const auto& [key, n] : perMaterialAndCamera) best = std::max(best, n);
    return best;
}

struct Renderer::Impl {
    Engine* engine = nullptr;
    RendererSettings settings;
    SdlWindow window;
    FrameBuilder builder;
    RenderFrame frame;  // refilled every drawn frame
    GlScene scene;
    // True only while the window and the scene are both usable; the other methods test it before
    // touching either.
    bool gl = false;
    bool shutDown = false;
    // Why nothing is drawn, set when construction ends without a usable scene.
    std::string fallback;
    DesktopInput input;
    RenderStats stats;
    std::vector<std::string> captures;
    // The size and mode last agreed between Screen and the window. BeginFrame takes a difference
    // from Screen as a request by the game.
    int appliedW = 0, appliedH = 0;
    bool appliedFull = false;

    // Shared by Shutdown and the destructor, so the flag lets the second call do nothing. The
    // scene goes before the window because freeing GL objects needs a current context. The capture
    // handler is cleared because it holds a pointer to the renderer.
    void Release() {
        if (shutDown) return;
        shutDown = true;
        if (gl) {
            scene.Release();
            window.Close();
            gl = false;
        }
        ScreenCapture::ClearHandler();
    }
};

namespace {

// Full screen at the display's own size, or back to the window as it was;
// through the same path as any size the game asks for.
void ToggleFullScreen(Renderer::Impl& s) {
    int w = 0, h = 0;
    const bool full = !Screen::fullScreen();
    if (full) {
        // Returns before anything has changed, so the window and Screen still agree.
        if (!s.window.DisplaySize(w, h)) {
            Log::Warning("window: the display's size is unknown; staying in a window");
            return;
        }
    } else {
        const WindowPlace back = s.window.Place();
        // A stored place without a size falls back to the configured one.
        w = back.width > 0 ? back.width : s.settings.width;
        h = back.height > 0 ? back.height : s.settings.height;
    }
    Screen::SetResolution(w, h, full);
    s.window.SetSize(w, h, full);
    // Recorded at once, so the next BeginFrame doesn't mistake the toggle for a request by the
    // game and resize again.
    s.appliedW = Screen::width();
    s.appliedH = Screen::height();
    s.appliedFull = full;
    Log::Info(full ? "window: full screen" : "window: back in a window");
}

}  // namespace

Renderer::Renderer(Engine& engine, const RendererSettings& settings) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.engine = &engine;
    s.settings = settings;
    // One bad side replaces both: 800x0 becomes 1280x720, not 800x720.
    if (settings.width <= 0 || settings.height <= 0) {
        Log::Warning("renderer: window size " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                     " is not usable; 1280x720 is used");
        s.settings.width = 1280;
        s.settings.height = 720;
    }
    if (settings.noRender) {
        s.fallback = "drawing is turned off";
    } else {
        std::string error;
        // The GL driver keeps caches for the life of the process (option
        // tables, compiled shader state) that it never frees; the leak
        // checker is told to look past what it allocates while starting up.
        SALON_DRIVER_ALLOCATIONS_IGNORED;
        if (s.window.Open(s.settings, error)) {
            if (s.scene.Init(error)) {
                s.gl = true;
            } else {
                // Init may have failed partway, so whatever it made is freed while the context
                // still exists.
                s.scene.Release();
                s.window.Close();
            }
        }
        // Holds the message of whichever step failed, the window or the scene.
        if (!s.gl) s.fallback = error;
    }
    if (s.gl) {
        int w = 0, h = 0;
        s.window.DrawableSize(w, h);
        // The drawable's real size replaces the requested one, unless it is reported as empty.
        if (w > 0 && h > 0) Screen::SetResolution(w, h, s.window.Place().fullScreen);
        Screen::SetNativeSize(Screen::width(), Screen::height());
        s.appliedW = Screen::width();
        s.appliedH = Screen::height();
        s.appliedFull = Screen::fullScreen();
    } else {
        Log::Info("renderer: drawing nothing (" + s.fallback + ")");
        Screen::SetSize(s.settings.width, s.settings.height);
        Screen::SetNativeSize(s.settings.width, s.settings.height);
    }
    // The handler captures this, so it must not outlive the renderer; Release clears it.
    ScreenCapture::SetHandler([this](const std::string& name) { CaptureScreenshot(name); });
}

Renderer::~Renderer() { impl_->Release(); }

bool Renderer::isNull() const { return !impl_->gl; }
const std::string& Renderer::fallbackReason() const { return impl_->fallback; }
const RenderStats& Renderer::stats() const { return impl_->stats; }

// Only queues the name; AfterEndOfFrame writes the file once there is a frame to read.
void Renderer::CaptureScreenshot(const std::string& fileName) { impl_->captures.push_back(fileName); }

// Settles the size before handing over input. A size reported by the window wins over one the game
// asked for in the same frame. Otherwise a difference from the applied values resizes the window
// once: with 1280x720 applied and 1920x1080 on Screen, SetSize runs now and the values match next
// frame.
void Renderer::BeginFrame() {
    Impl& s = *impl_;
    if (!s.gl) return;
    s.window.PollEvents(s.input, s.settings.acceptInput);
    InputFrame frame = s.input.TakeFrame();
    if (frame.screenWidth > 0 && frame.screenHeight > 0) {
        Screen::SetSize(frame.screenWidth, frame.screenHeight);
        s.appliedW = frame.screenWidth;
        s.appliedH = frame.screenHeight;
    } else if (Screen::width() != s.appliedW || Screen::height() != s.appliedH ||
               Screen::fullScreen() != s.appliedFull) {
        // The game asked for another resolution.
        s.window.SetSize(Screen::width(), Screen::height(), Screen::fullScreen());
        s.appliedW = Screen::width();
        s.appliedH = Screen::height();
        s.appliedFull = Screen::fullScreen();
    }
    if (s.settings.acceptInput) {
        if (s.input.TakeFullScreenToggle()) ToggleFullScreen(s);
        // Acts only when focus changes, so the listener isn't paused or resumed again every frame.
        if (s.input.focused() != Application::focused()) {
            // A window in the background is silent, as an app on a phone is.
            Application::SetFocused(s.input.focused());
            AudioListener::SetPause(!s.input.focused());
        }
        Input::Feed(frame);
    } else if (frame.quit) {
        s.engine->Quit();
    }
}

// May return false after filling in a place without a size, so use the result only on true.
bool Renderer::windowPlace(WindowPlace& out) const {
    const Impl& s = *impl_;
    if (!s.gl || s.settings.headless) return false;
    out = s.window.Place();
    return out.width > 0 && out.height > 0;
}

// Builds the record from the current quality settings, so changes to them apply from the next
// frame. If either side of the screen is zero, the build is skipped and the previous record stays
// in place.
void Renderer::Render() {
    Impl& s = *impl_;
    if (!s.gl) return;
    const int w = Screen::width(), h = Screen::height();
    if (w > 0 && h > 0) {
        FrameSettings settings;
        settings.width = w;
        settings.height = h;
        settings.mirrors = QualitySettings::mirrorsEnabled();
        settings.particles = QualitySettings::particlesEnabled();
        settings.mirrorScale = QualitySettings::mirrorTextureScale();
        settings.sceneScale = QualitySettings::sceneScale();
        s.builder.Build(*s.engine, settings, buildUi, s.frame);
    }
    s.scene.DrawFrame(s.frame, w, h, s.stats);
    // Without a visible window the frame stays in the offscreen framebuffer, where ReadFrame can
    // still fetch it.
    if (!s.settings.headless) {
        s.scene.PresentToWindow();
        s.window.Swap();
    }
    s.scene.EndFrame();
}

void Renderer::AfterEndOfFrame() {
    Impl& s = *impl_;
    if (s.captures.empty()) return;
    std::vector<std::string> names;
    // Emptying the queue first means requests are dropped, not piled up, when no frame can be
    // read, and the names can be walked while the queue is free for new ones.
    names.swap(s.captures);
    if (!s.gl) {
        Log::WarningOnce("renderer: screen captures are skipped; nothing is drawn (" + s.fallback + ")");
        return;
    }
    // The frame is read back once and shared by all the queued names.
    RgbaImage image;
    if (!s.scene.ReadFrame(image)) {
        Log::Warning("renderer: no frame has been drawn yet; screen capture skipped");
        return;
    }
    for (const std::string& name : names) {
        std::string path = DataFolder::Resolve(name);
        if (path.empty()) {
            Log::Warning("renderer: screen capture '" + name + "' has no place in the data folder; skipped");
            // A name that can't be placed or written doesn't stop the ones after it.
            continue;
        }
        if (!WritePngFile(path, image)) continue;
        // Reached only after the file was written, so the trace lists no failed captures.
        Trace::Emit("screenshot", JsonObject().Str("file", name));
    }
}

bool Renderer::ReadLastFrame(RgbaImage& out) {
    Impl& s = *impl_;
    if (!s.gl) return false;
    return s.scene.ReadFrame(out);
}

// Writes to the path as given, unlike queued captures, which are resolved inside the data folder.
bool Renderer::SaveLastFrame(const std::string& path) {
    Impl& s = *impl_;
    if (!s.gl) {
        Log::Warning("renderer: no frame to save to '" + path + "' (" + s.fallback + ")");
        return false;
    }
    RgbaImage image;
    if (!s.scene.ReadFrame(image)) {
        Log::Warning("renderer: no frame has been drawn yet; '" + path + "' not written");
        return false;
    }
    return WritePngFile(path, image);
}

// Afterwards isNull is true and the frame methods do nothing.
void Renderer::Shutdown() { impl_->Release(); }

}  // namespace engine
