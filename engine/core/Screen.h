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
};

}  // namespace engine
