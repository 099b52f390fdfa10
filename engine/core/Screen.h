#pragma once
// The screen (window or offscreen surface) size in pixels, set by the
// display backend; pixels start at the bottom-left.

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void SetSize(int width, int height);  // backend, tests
    static void SetDpi(float dpi);
    // Full-screen resolution request (the backend applies it).
    static void SetResolution(int width, int height, bool fullScreen);
    static bool fullScreen();
    // The screen's own size: the display's resolution in full screen, else
    // the size the window opened with. The backend sets it.
    static int nativeWidth();
    static int nativeHeight();
    static void SetNativeSize(int width, int height);
};

}  // namespace engine
