/*
 * Gathers descriptions of the machine from firmware, the os-release file and uname. Each public
 * method builds its text on the first call and returns the same string from then on. Sources that
 * cannot be read yield empty strings, which lead to the next fallback.
 */
#include "engine/platform/Device.h"

#include <sys/utsname.h>

#include <fstream>
#include <string_view>

namespace engine {
namespace {

std::string Trim(std::string s) {
    size_t b = s.find_first_not_of(" \t\r\n\"'");
    size_t e = s.find_last_not_of(" \t\r\n\"'");
    // Text made only of blanks and quotes has no first kept character, so it becomes empty;
    // "\"Debian\"" gives Debian.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return Trim(line);
}

// Firmware tables often hold placeholders instead of a real name.
bool Meaningful(std::string_view name) {
    if (name.empty()) return false;
    for (std::string_view junk : {"To be filled by O.E.M.", "System Product Name", "Default string", "None"})
        if (name == junk) return false;
    return true;
}

std::string ReadOsRelease() {
    std::ifstream in("/etc/os-release");
    std::string line, name;
    while (std::getline(in, line)) {
        // The pretty name wins as soon as it is met, even after a NAME line, which is only
        // remembered as a fallback. The 12 and 5 skip the key and its equals sign.
        if (line.rfind("PRETTY_NAME=", 0) == 0) return Trim(line.substr(12));
        if (line.rfind("NAME=", 0) == 0) name = Trim(line.substr(5));
    }
    return name;
}

}  // namespace

const std::string& Device::model() {
    static const std::string value = [] {
        std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
        if (Meaningful(product)) return product;
        utsname u{};
        if (uname(&u) == 0) return std::string(u.machine) + " " + u.nodename;
        return std::string("Unknown");
    }();
    return value;
}

const std::string& Device::type() {
    static const std::string value = "Desktop";
    return value;
}

const std::string& Device::operatingSystem() {
    static const std::string value = [] {
        std::string os = ReadOsRelease();
        utsname u{};
        std::string kernel = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release + " " + u.machine : "";
        // Either half may be missing: the kernel text stands alone without a distribution name,
        // and the brackets appear only when both are there.
        if (os.empty()) return kernel.empty() ? std::string("Linux") : kernel;
        return kernel.empty() ? os : os + " (" + kernel + ")";
    }();
    return value;
}

}  // namespace engine
