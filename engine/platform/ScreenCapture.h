#pragma once
// Screen capture as game code asks for it. The drawing backend installs the
// handler; a capture requested during a frame is written at the end of that
// frame as a PNG of the full screen, into the data folder.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class ScreenCapture {
public:
    // Asks for the screen to be written to `fileName` (a plain name inside the
    // data folder). Without a drawing backend this logs once and writes nothing.
    static void CaptureScreenshot(std::string_view fileName);

    using Handler = std::function<void(const std::string&)>;
    static void SetHandler(Handler handler);
    static void ClearHandler();
};

}  // namespace engine
