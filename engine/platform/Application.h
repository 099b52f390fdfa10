#pragma once
// The app's dealings with the desktop around it.

#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    // Opens an http:// or https:// address in the system browser. Other
    // schemes, control characters and spaces are refused with a log line and
    // give false. With SALON_NO_OPEN_URL=1 in the environment (tests, headless
    // runs) the address is only logged.
    static bool OpenURL(std::string_view url);
    // Whether OpenURL would accept the address.
    static bool IsOpenableURL(std::string_view url);

    // Whether the game's window has the player's attention (the keyboard
    // focus). A game without a window, or one fed by a replay, always has.
    // The display backend sets it; the game pauses its play when it goes.
    static bool focused();
    static void SetFocused(bool focused);
};

}  // namespace engine
