/*
 * Holds one folder path for the whole process and turns relative file names into full paths below
 * it. Init sets that path; until it succeeds, Resolve gives "" for every name. Exists,
 * ReadAllBytes, WriteAllBytes and Delete each pass the name through Resolve first and stop on "",
 * so the naming rules are enforced in one place.
 */
#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// A function-local static is built on first use, so it is ready even for calls made during static
// initialisation. Empty means no folder is set.
std::string& FolderPath() {
    static std::string p;
    return p;
}

std::string Quoted(std::string_view s) {
    std::string q = "\"";
    q += s;
    q += '"';
    return q;
}

// Why a name may not be used, or nullptr when it may.
const char* RejectReason(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.find('\0') != std::string_view::npos) return "the name contains a NUL character";
    if (name.front() == '/') return "absolute paths are not allowed";
    if (name.back() == '/') return "the name ends in a folder separator";
    bool onlyDots = true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        // Whole components are compared, so "a/../b" is refused while "a..b" passes.
        if (part == "..") return "\"..\" would leave the data folder";
        if (!part.empty() && part != ".") onlyDots = false;
        start = end + 1;
    }
    // Reached with the flag still set for names such as "." or "./.", which add nothing to the
    // folder path.
    if (onlyDots) return "the name is the data folder itself";
    return nullptr;
}

}  // namespace

bool DataFolder::Init(const std::string& requested) {
    // A copy: the caller may pass path() itself.
    const std::string dir = requested;
    // Clearing comes before every check, so a failed second Init does not leave the earlier folder
    // in use.
    FolderPath().clear();
    if (dir.empty()) {
        Log::Error("cannot use the data folder: no path given");
        return false;
    }
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(dir), ec);
    if (ec) p = fs::path(dir);
    // Works on the text alone, without looking at the disk: "/a/./b/../c/" becomes "/a/c/".
    p = p.lexically_normal();
    // A trailing separator normalises to an empty last part; drop it.
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    // The return value is also false for a folder that already exists, so success is judged by ec
    // and the folder test instead.
    fs::create_directories(p, ec);
    if (ec || !fs::is_directory(p)) {
        std::string why = ec ? ec.message() : "a file of that name is in the way";
        Log::Error("cannot create the data folder " + p.string() + ": " + why);
        return false;
    }
    FolderPath() = p.string();
    return true;
}

const std::string& DataFolder::path() { return FolderPath(); }

std::string DataFolder::DefaultPath() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "salon").string();
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset and falls through to the user database.
    std::string homeDir = home && home[0] ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
    }
    if (homeDir.empty()) return "salon-data";
    return (fs::path(homeDir) / ".local" / "share" / "salon").string();
}

std::string DataFolder::Resolve(std::string_view fileName) {
    if (const char* why = RejectReason(fileName)) {
        Log::Error("refused data file name " + Quoted(fileName) + ": " + why);
        return {};
    }
    const std::string& base = FolderPath();
    if (base.empty()) {
        Log::Error("cannot use data file " + Quoted(fileName) + ": the data folder is not set");
        return {};
    }
    std::string full = base;
    // After Init only a root folder still ends in a separator: "/" gives "/x", while "/data" gives
    // "/data/x".
    if (full.back() != '/') full += '/';
    full += fileName;
    return full;
}

bool DataFolder::Exists(std::string_view fileName) {
    std::string full = Resolve(fileName);
    if (full.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(full, ec);
}

bool DataFolder::ReadAllBytes(std::string_view fileName, std::vector<uint8_t>& out, size_t maxBytes) {
    // Emptied before the name is checked, so a refused name cannot leave old bytes in out.
    out.clear();
    std::string full = Resolve(fileName);
    if (full.empty()) return false;
    return ReadWholeFile(full, out, maxBytes);
}

bool DataFolder::WriteAllBytes(std::string_view fileName, const std::vector<uint8_t>& bytes) {
    std::string full = Resolve(fileName);
    if (full.empty()) return false;
    // For "shots/a.png" this is the "shots" sub-folder. Creating it also brings back the data
    // folder if it was removed after Init.
    fs::path parent = fs::path(full).parent_path();
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
        Log::Error("cannot write " + full + ": " + ec.message());
        return false;
    }
    return WriteFileAtomically(full, bytes.data(), bytes.size());
}

bool DataFolder::Delete(std::string_view fileName) {
    std::string full = Resolve(fileName);
    if (full.empty()) return false;
    std::error_code ec;
    // fs::remove would delete an empty folder without complaint, so folders are turned away first.
    if (fs::is_directory(full, ec)) {
        Log::Error("cannot delete " + full + ": it is a folder");
        return false;
    }
    // Resets ec, so an error from the folder test on a missing file does not count as a failed
    // delete.
    fs::remove(full, ec);
    if (ec) {
        Log::Error("cannot delete " + full + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
