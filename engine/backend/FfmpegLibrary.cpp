/*
 * Loads the FFmpeg libraries at run time and fills a table of their functions, so the program can
 * start where they are not installed. Load does this once for the process and gives later callers
 * the same table or the same failure text. ErrorText turns FFmpeg's codes into words through that
 * table.
 */
#include "engine/backend/FfmpegLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace engine::ffmpeg {

namespace {

// Two steps are needed because # does not expand its argument: with one, the macro's name would
// end up in the file name instead of the version number.
#define SALON_STR2(x) #x
#define SALON_STR(x) SALON_STR2(x)

struct Library {
    const char* key;
    std::string soname;
    void* handle = nullptr;
};

}  // namespace

const Api* Load(std::string& error) {
    static std::once_flag once;
    static Api api;
    static bool ok = false;
    static std::string failure;
    // Threads that arrive meanwhile wait for the first to finish. A failure is kept and not tried
    // again.
    std::call_once(once, [] {
        // In the order they build on each other.
        Library libs[] = {
            {"avutil", "libavutil.so." SALON_STR(LIBAVUTIL_VERSION_MAJOR)},
            {"swresample", "libswresample.so." SALON_STR(LIBSWRESAMPLE_VERSION_MAJOR)},
            {"swscale", "libswscale.so." SALON_STR(LIBSWSCALE_VERSION_MAJOR)},
            {"avcodec", "libavcodec.so." SALON_STR(LIBAVCODEC_VERSION_MAJOR)},
            {"avformat", "libavformat.so." SALON_STR(LIBAVFORMAT_VERSION_MAJOR)},
        };
        for (Library& l : libs) {
            // Kept for the rest of the process: decoders may be opened again.
            l.handle = dlopen(l.soname.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!l.handle) {
                const char* why = dlerror();
                failure = "the video libraries are not installed (" + l.soname + ": " + (why ? why : "not found") + ")";
                return;
            }
        }
        auto handleOf = [&](const char* key) -> void* {
            for (const Library& l : libs)
                if (std::strcmp(l.key, key) == 0) return l.handle;
            return nullptr;
        };
// Each name is looked up in its own library and cast to the type its header declares. The return
// leaves the whole lambda, so one absent function fails the load with ok still false.
#define SALON_RESOLVE(lib, fn)                                                \
    api.fn = reinterpret_cast<decltype(&::fn)>(dlsym(handleOf(#lib), #fn));   \
    if (!api.fn) {                                                            \
        failure = std::string("the video library lib" #lib " has no ") + #fn; \
        return;                                                               \
    }
        SALON_FFMPEG_CALLS(SALON_RESOLVE)
#undef SALON_RESOLVE
        // The driver says what went wrong in its own one line.
        api.av_log_set_level(AV_LOG_QUIET);
        // Set last, so the table is handed out only when complete.
        ok = true;
    });
    if (!ok) {
        error = failure;
        return nullptr;
    }
    return &api;
}

std::string ErrorText(const Api& av, int code) {
    char buf[256] = {};
    // A negative result means FFmpeg has no description for the code, so the number is shown
    // instead.
    if (av.av_strerror(code, buf, sizeof buf) < 0) std::snprintf(buf, sizeof buf, "error %d", code);
    return buf;
}

}  // namespace engine::ffmpeg
