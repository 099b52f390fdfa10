#include "engine/core/Check.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The path from the source root, as the file is named in the tree: the
// build names sources relative to its own folder ("../../engine/...") or by
// their absolute path.
std::string_view TreePath(std::string_view file) {
    while (file.starts_with("../") || file.starts_with("./")) file.remove_prefix(file[1] == '.' ? 3 : 2);
    if (!file.starts_with("/")) return file;
    size_t best = std::string_view::npos;
    for (std::string_view top : {"/engine/", "/src/", "/content/", "/app/", "/tests/", "/bench/"})
        best = std::min(best, file.find(top));
    return best == std::string_view::npos ? file : file.substr(best + 1);
}

}  // namespace

bool FailedCheck(const char* file, int line, const char* condition, const char* message) {
    static std::set<std::pair<std::string, int>> reported;
    const std::string_view path = TreePath(file ? file : "?");
    if (!reported.emplace(std::string(path), line).second) return false;
    Log::Error("internal check failed at " + std::string(path) + ":" + std::to_string(line) + ": " +
               (message ? message : "") + " (" + (condition ? condition : "") + ")");
    return false;
}

}  // namespace engine
