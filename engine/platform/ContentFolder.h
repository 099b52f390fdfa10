#pragma once
// The folder of the files the game ships with (the level data, videos, ...):
// share/salon under the prefix the running binary was installed to, found
// from the binary's own place (bin/salon -> ../share/salon), so an installed
// copy never reads a build tree or the working folder. A build tree has the
// same layout (build/<preset>/bin and build/<preset>/share/salon).

#include <string>
#include <string_view>

namespace engine {

class ContentFolder {
public:
    // The absolute folder path. Worked out from the binary on first use;
    // empty (with one log line) when the binary's place cannot be read.
    static const std::string& path();
    // The full path of a shipped file, named relative to the folder.
    static std::string File(std::string_view name);
    // Uses another folder from now on (programs that are not the installed
    // game, such as the tests, point it at the build's staged content).
    static void Use(std::string dir);
    // Where a binary at `binary` looks: its folder joined with `fromBinary`
    // (the install layout's way from bin/ to share/salon), made absolute and
    // normalised.
    static std::string ForBinary(std::string_view binary, std::string_view fromBinary);
};

}  // namespace engine
