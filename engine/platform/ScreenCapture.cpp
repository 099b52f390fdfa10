/*
 * Passes screenshot requests to a single replaceable handler, or warns once when none is set.
 */
#include "engine/platform/ScreenCapture.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
ScreenCapture::Handler& CurrentHandler() {
    // A function-local static is built on first use, so a handler can be set even during static
    // initialisation.
    static ScreenCapture::Handler h;
    return h;
}
}  // namespace

void ScreenCapture::CaptureScreenshot(std::string_view fileName) {
    if (auto& h = CurrentHandler()) {
        h(std::string(fileName));
        return;
    }
    Log::WarningOnce("screen capture is not available: nothing draws the screen");
}

void ScreenCapture::SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }
void ScreenCapture::ClearHandler() { CurrentHandler() = nullptr; }

}  // namespace engine
