#include "engine/platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

// Launchers still running from earlier calls; collected when they exit so
// they do not linger as zombies.
std::vector<pid_t>& PendingLaunchers() {
    static std::vector<pid_t> pids;
    return pids;
}

void ReapLaunchers() {
    auto& pids = PendingLaunchers();
    for (size_t i = 0; i < pids.size();) {
        int status = 0;
        pid_t r = waitpid(pids[i], &status, WNOHANG);
        if (r == 0) {
            ++i;
        } else {
            pids[i] = pids.back();
            pids.pop_back();
        }
    }
}

}  // namespace

bool Application::IsOpenableURL(std::string_view url) {
    auto starts = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        // Control characters and spaces could smuggle a second argument or a
        // terminal escape into the browser's command line.
        if (c < 0x21 || c == 0x7f) return false;
    }
    return true;
}

bool Application::OpenURL(std::string_view url) {
    std::string u(url);
    if (!IsOpenableURL(url)) {
        std::string shown;
        for (char ch : u) shown += (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ? '?' : ch;
        Log::Warning("not opening '" + shown + "': only plain http:// and https:// addresses are opened");
        return false;
    }
    const char* off = std::getenv("SALON_NO_OPEN_URL");
    if (off && std::strcmp(off, "1") == 0) {
        Log::Info("open URL " + u + " (not launched: SALON_NO_OPEN_URL=1)");
        return true;
    }
    // The address is one argument of xdg-open; no shell ever sees it.
    char prog[] = "xdg-open";
    char* argv[] = {prog, u.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("cannot open " + u + ": xdg-open could not be started (" + std::strerror(rc) + ")");
        return false;
    }
    // xdg-open hands the address to the browser and exits soon; it is
    // collected later rather than waited for, so the frame never blocks.
    PendingLaunchers().push_back(pid);
    ReapLaunchers();
    Log::Info("open URL " + u);
    return true;
}

namespace {
bool g_focused = true;
}

bool Application::focused() { return g_focused; }
void Application::SetFocused(bool focused) { g_focused = focused; }

}  // namespace engine
