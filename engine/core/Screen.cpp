/*
 * Holds the screen's size, dpi, full-screen flag and native size in one function-local static that
 * the getters read and the setters change. Sizes and dpi that are not positive are dropped, so the
 * last good values stay.
 */
#include "engine/core/Screen.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    bool fullScreen = false;
    int nativeWidth = 1280, nativeHeight = 720;
};
// Built with its defaults on first use, so it is ready whichever static initializer asks first.
ScreenState& State() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
bool Screen::fullScreen() { return State().fullScreen; }
int Screen::nativeWidth() { return State().nativeWidth; }
int Screen::nativeHeight() { return State().nativeHeight; }

void Screen::SetNativeSize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    State().nativeWidth = w;
    State().nativeHeight = h;
}

void Screen::SetSize(int w, int h) {
    if (w <= 0 || h <= 0) {
        Log::Error("screen size must be positive");
        return;
    }
    State().width = w;
    State().height = h;
}

void Screen::SetDpi(float dpi) {
    // Zero, negative and NaN all fail this test.
    if (dpi > 0) State().dpi = dpi;
}

void Screen::SetResolution(int w, int h, bool fullScreen) {
    State().fullScreen = fullScreen;
    SetSize(w, h);
}

}  // namespace engine
