/*
 * Finds the content folder once and keeps it in a single shared State. The first call to path()
 * derives it from the running binary's link unless Use() has already named a folder, and File()
 * builds on path().
 */
#include "engine/platform/ContentFolder.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

#ifndef SALON_CONTENT_FROM_BINARY
#error "the build names the way from the installed binary to its content folder"
#endif

namespace fs = std::filesystem;

namespace engine {
namespace {

struct State {
    bool known = false;
    std::string path;
};

State& S() {
    static State s;
    return s;
}

// Absolute and normalised, without a trailing separator.
std::string Absolute(fs::path dir) {
    std::error_code ec;
    fs::path abs = fs::absolute(dir, ec);
    if (!ec) dir = abs;
    dir = dir.lexically_normal();
    // "/a/b/" has no file name after its last slash, so its parent "/a/b" is taken; the root keeps
    // its slash.
    if (!dir.has_filename() && dir.has_parent_path() && dir != dir.root_path()) dir = dir.parent_path();
    return dir.string();
}

}  // namespace

std::string ContentFolder::ForBinary(std::string_view binary, std::string_view fromBinary) {
    // "/usr/bin/salon" with "../share/salon" gives "/usr/bin/../share/salon", normalised to
    // "/usr/share/salon".
    return Absolute(fs::path(binary).parent_path() / fs::path(fromBinary));
}

const std::string& ContentFolder::path() {
    State& s = S();
    if (s.known) return s.path;
    // Set before the link is read, so a failure is logged once and not retried.
    s.known = true;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        Log::Error("cannot tell where the game is installed (/proc/self/exe: " + ec.message() +
                   "); its content folder is unknown");
        return s.path;
    }
    s.path = ForBinary(self.string(), SALON_CONTENT_FROM_BINARY);
    return s.path;
}

std::string ContentFolder::File(std::string_view name) {
    const std::string& dir = path();
    // With no known folder the name is returned unchanged.
    if (dir.empty()) return std::string(name);
    return (fs::path(dir) / fs::path(name)).string();
}

void ContentFolder::Use(std::string dir) {
    State& s = S();
    s.known = true;
    s.path = Absolute(fs::path(dir));
}

}  // namespace engine
