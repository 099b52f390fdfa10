#include "engine/storage/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/NumberParse.h"

namespace engine {
namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

// A name no other writer uses at the same time: the process id keeps two
// running games apart, the counter two writes of one process.
std::string TempNameFor(const std::string& fullPath) {
    static std::atomic<unsigned> counter{0};
    return fullPath + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool AllDigits(std::string_view s) {
    if (s.empty() || s.size() > 19) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A write killed between creating its temporary file and the rename leaves
// "<name>.tmp-<pid>-<n>" beside the file. Before the next write of the same
// file, those of writers that are gone are removed. Only names of exactly
// that form, for exactly this file, are touched: nothing else in the folder
// is ours to delete.
void RemoveStaleTemporaries(const std::string& fullPath) {
    const size_t slash = fullPath.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : fullPath.substr(0, slash ? slash : 1);
    const std::string prefix = fullPath.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name.substr(0, prefix.size()) != prefix) continue;
        const std::string_view rest = name.substr(prefix.size());
        const size_t dash = rest.find('-');
        if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) || !AllDigits(rest.substr(dash + 1)))
            continue;
        long long pid = 0;
        if (!ParseNumber(rest.substr(0, dash), pid) || pid <= 0 || pid > std::numeric_limits<pid_t>::max() ||
            pid == ::getpid())
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        stale.emplace_back(name);
    }
    ::closedir(d);
    for (const std::string& name : stale) {
        const std::string path = dir + "/" + name;
        struct stat st {};
        // Our temporaries are plain files; a folder or a link of that name is not.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& fullPath, const uint8_t* data, size_t size) {
    RemoveStaleTemporaries(fullPath);
    const std::string temp = TempNameFor(fullPath);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("cannot write " + fullPath + ": " + ErrnoText(errno));
        return false;
    }
    // The data must be on disk before the rename makes it visible, or a power
    // cut could leave the new name pointing at an empty file.
    bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), fullPath.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("cannot write " + fullPath + ": " + ErrnoText(err));
    }
    return ok;
}

int OpenRegularFile(const std::string& fullPath, size_t maxBytes, std::string& error) {
    // Non-blocking, so a named pipe in the file's place cannot stall the open.
    int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = ErrnoText(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = ErrnoText(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(fd);
        return -1;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "it holds " + std::to_string(static_cast<long long>(st.st_size)) + " bytes, more than the " +
                std::to_string(maxBytes) + " allowed";
        ::close(fd);
        return -1;
    }
    // Reads block as usual from here on.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool ReadRegularFile(const std::string& fullPath, size_t maxBytes, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    int fd = OpenRegularFile(fullPath, maxBytes, error);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText(errno);
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        // The size was checked at the open; a file still growing is cut off
        // at the limit rather than read without end.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            error = "it grew past the " + std::to_string(maxBytes) + " bytes allowed while it was read";
            ::close(fd);
            out.clear();
            return false;
        }
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return true;
}

bool ReadWholeFile(const std::string& fullPath, std::vector<uint8_t>& out, size_t maxBytes) {
    std::string why;
    if (ReadRegularFile(fullPath, maxBytes, out, why)) return true;
    Log::Warning("cannot read " + fullPath + ": " + why);
    return false;
}

}  // namespace engine
