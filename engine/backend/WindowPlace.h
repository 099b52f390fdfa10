#pragma once
// Where the window sits on the desktop, kept between runs: its size and
// place as a window (also while it is full screen, so leaving full screen
// puts it back) and whether it is full screen. Stored as a few "key=value"
// lines; reading checks every number, so a damaged file is refused with the
// reason rather than opening a window nobody can see.

#include <string>
#include <string_view>

namespace engine {

struct WindowPlace {
    int x = 0, y = 0;  // the window's top-left corner in desktop points
    int width = 0, height = 0;
    bool fullScreen = false;

    // The smallest and largest window either way.
    static constexpr int kMinSize = 160;
    static constexpr int kMaxSize = 16384;
    // How far off the desktop's origin a place may lie.
    static constexpr int kMaxOffset = 65536;

    std::string Format() const;
    // False with `error` set when the text is not a window place: a key
    // missing or given twice, an unknown key, a number out of range.
    static bool Parse(std::string_view text, WindowPlace& out, std::string& error);
};

}  // namespace engine
