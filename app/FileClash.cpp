#include "app/FileClash.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Printable.h"

namespace fs = std::filesystem;

namespace salon {
namespace {

// Where a path leads: the file it names when there is one, and in any case
// the absolute place a write to it would land.
struct Place {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    fs::path resolved;
};

Place Locate(const std::string& path) {
    Place p;
    std::error_code ec;
    fs::path at = fs::absolute(path, ec);
    if (ec) at = path;
    // A link whose target is not there yet still decides where a write
    // goes, so links are followed by hand, as far as they lead.
    for (int hop = 0; hop < 40 && fs::is_symlink(at, ec); ++hop) {
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) break;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    p.resolved = fs::weakly_canonical(at, ec);
    if (ec) p.resolved = at.lexically_normal();
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        p.exists = true;
        p.dev = st.st_dev;
        p.ino = st.st_ino;
    }
    return p;
}

bool Same(const Place& a, const Place& b) {
    if (a.exists && b.exists) return a.dev == b.dev && a.ino == b.ino;
    return a.resolved == b.resolved;
}

// Whether the place lies inside the folder (or is the folder itself).
bool Inside(const fs::path& place, const fs::path& folder) {
    auto p = place.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        if (p == place.end() || *p != *f) return false;
    }
    return true;
}

// Whether an existing file is one of the data folder's under another name
// (a hard link to the store made elsewhere). The folder is small; a bound
// keeps a huge one from stalling the start.
bool HardLinkedInto(const Place& out, const fs::path& folder) {
    if (!out.exists) return false;
    std::error_code ec;
    int seen = 0;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end && seen < 10000; it.increment(ec), ++seen) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == out.dev &&
            st.st_ino == out.ino)
            return true;
    }
    return false;
}

std::string Quoted(const std::string& path) { return "'" + engine::Printable(path, std::string::npos) + "'"; }

}  // namespace

std::string FindFileClash(const std::vector<RunFile>& inputs, const std::vector<RunFile>& outputs,
                          const std::string& dataFolder) {
    std::vector<Place> in, out;
    for (const RunFile& f : inputs) in.push_back(Locate(f.path));
    for (const RunFile& f : outputs) out.push_back(Locate(f.path));
    const Place data = Locate(dataFolder);
    for (size_t i = 0; i < outputs.size(); ++i) {
        const RunFile& o = outputs[i];
        for (size_t k = 0; k < inputs.size(); ++k)
            if (Same(out[i], in[k]))
                return o.option + " " + Quoted(o.path) + " is the file " + inputs[k].option + " reads (" +
                       Quoted(inputs[k].path) + "); writing it would destroy it";
        for (size_t k = 0; k < i; ++k)
            if (Same(out[i], out[k]))
                return o.option + " " + Quoted(o.path) + " and " + outputs[k].option + " " + Quoted(outputs[k].path) +
                       " are the same file";
        if (!dataFolder.empty() && (Inside(out[i].resolved, data.resolved) || HardLinkedInto(out[i], data.resolved)))
            return o.option + " " + Quoted(o.path) + " is in the data folder " + Quoted(dataFolder) +
                   ", which holds the game's own files";
    }
    return {};
}

}  // namespace salon
