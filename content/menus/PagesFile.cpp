/*
 * Turns the text of a pages file into an OutsidePages, all or nothing. LoadPages reads the bytes
 * under a size cap and hands them to ParsePages, which walks the lines, matches each key against
 * one table and checks each address. The first problem ends the parse with a message in `error`,
 * and the caller's `out` is written only after every key has been found.
 */
#include "content/menus/PagesFile.h"

#include <array>
#include <vector>

#include "engine/core/Printable.h"
#include "engine/platform/Application.h"
#include "engine/platform/ContentFolder.h"
#include "engine/storage/AtomicFile.h"

namespace salon::content {

namespace {

// Dropping '\r' as well lets files with Windows line ends parse the same way.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

struct Key {
    const char* name;
    std::string OutsidePages::*field;
};
// A key added here is at once accepted, checked for repeats and required, since ParsePages sizes
// and drives its loops by this table.
constexpr std::array<Key, 5> kKeys{{
    {"store", &OutsidePages::store},
    {"developer", &OutsidePages::developer},
    {"video_channel", &OutsidePages::videoChannel},
    {"social_page", &OutsidePages::socialPage},
    {"second_social_page", &OutsidePages::secondSocialPage},
}};

// A page of addresses; anything far larger is not one.
constexpr size_t kMaxFileBytes = 64 << 10;

}  // namespace

bool ParsePages(std::string_view text, std::string_view fileName, OutsidePages& out, std::string& error) {
    const std::string file = engine::Printable(fileName, std::string::npos);
    auto fail = [&](int line, const std::string& what) {
        error = file + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    // Filled in place of `out`, so a failure halfway leaves the caller's pages as they were.
    OutsidePages pages;
    // The line each key was set on; 0 means not yet, which works because lines count from 1.
    std::array<int, kKeys.size()> seenAt{};
    int line = 0;
    while (!text.empty()) {
        ++line;
        const size_t end = text.find('\n');
        std::string_view l = text.substr(0, end);
        // A last line without '\n' gives npos, so the rest is consumed and the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        l = Trim(l);
        if (l.empty() || l.front() == '#') continue;
        // Only the first '=' splits, so an address ending in "?id=1" keeps its own '='.
        const size_t eq = l.find('=');
        if (eq == std::string_view::npos)
            return fail(line, "'" + engine::Printable(l) + "' is not a 'key = address' line");
        const std::string_view key = Trim(l.substr(0, eq)), value = Trim(l.substr(eq + 1));
        size_t k = 0;
        while (k < kKeys.size() && key != kKeys[k].name) ++k;
        if (k == kKeys.size()) return fail(line, "'" + engine::Printable(key) + "' is not a page this file sets");
        if (seenAt[k])
            return fail(line,
                        std::string(kKeys[k].name) + " is set again (first on line " + std::to_string(seenAt[k]) + ")");
        if (!engine::Application::IsOpenableURL(value))
            return fail(line, "'" + engine::Printable(value) +
                                  "' is not an address that can be opened (plain http:// or https://, no spaces)");
        seenAt[k] = line;
        pages.*(kKeys[k].field) = std::string(value);
    }
    // Missing keys show only at the end, so the error carries the last line's number, or 0 for an
    // empty text.
    for (size_t k = 0; k < kKeys.size(); ++k)
        if (!seenAt[k]) return fail(line, std::string("no address is given for ") + kKeys[k].name);
    out = std::move(pages);
    return true;
}

bool LoadPages(const std::string& path, OutsidePages& out, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!engine::ReadRegularFile(path, kMaxFileBytes, bytes, why)) {
        error = engine::Printable(path, std::string::npos) + ": the pages file cannot be read: " + why;
        return false;
    }
    return ParsePages(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, out, error);
}

std::string DefaultPagesFile() { return engine::ContentFolder::File("pages.txt"); }

}  // namespace salon::content
