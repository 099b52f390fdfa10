#pragma once
// What the game may report about the machine it runs on.

#include <string>

namespace engine {

class Device {
public:
    // The machine's model (the firmware's product name, else the kernel's
    // machine and host names); never empty.
    static const std::string& model();
    // "Desktop" on this platform.
    static const std::string& type();
    // The distribution's pretty name and the kernel, e.g.
    // "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0 x86_64)".
    static const std::string& operatingSystem();
};

}  // namespace engine
