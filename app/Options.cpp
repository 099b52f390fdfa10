#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace salon {

namespace {

bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

template <class T>
bool ParseInteger(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string UsageText() {
    return "Usage: salon [options]\n"
           "  --help               show this text\n"
           "  --headless           run without a window (offscreen drawing)\n"
           "  --no-render          run without drawing at all (fastest headless runs)\n"
           "  --data-dir DIR       folder for saved progress and screenshots\n"
           "                       (default: $XDG_DATA_HOME/salon, else ~/.local/share/salon)\n"
           "  --seed N             seed for every random choice (default: from the clock)\n"
           "  --fixed-dt SECONDS   every frame advances exactly this much time\n"
           "  --scene NAME         start in this scene\n"
           "  --level N            play level N (1-10)\n"
           "  --quit-after SECONDS quit after this much frame time, paused or not\n"
           "  --trace FILE         write what the player sees and hears as JSON lines\n"
           "  --record FILE        record this run's input\n"
           "  --replay FILE        play recorded input back\n"
           "  --screenshot FILE    write the last drawn frame as PNG at exit\n"
           "  --autoplay[=STYLE]   play by itself (good, poor or idle; default good)\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&r](std::string msg) {
        r.ok = false;
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasInline = false;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        auto flag = [&](bool& target) -> bool {
            if (hasInline) return false;
            target = true;
            return true;
        };
        auto next = [&](std::string& out) -> bool {
            if (hasInline) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            if (!flag(o.help)) return fail("--help takes no value");
        } else if (arg == "--headless") {
            if (!flag(o.headless)) return fail("--headless takes no value");
        } else if (arg == "--no-render") {
            if (!flag(o.noRender)) return fail("--no-render takes no value");
            o.headless = true;
        } else if (arg == "--data-dir") {
            if (!next(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (arg == "--seed") {
            std::string v;
            uint64_t s = 0;
            if (!next(v) || !ParseInteger(v, s)) return fail("--seed needs a whole number, got '" + v + "'");
            o.seed = s;
        } else if (arg == "--fixed-dt") {
            std::string v;
            double d = 0;
            if (!next(v) || !ParseDouble(v, d) || d <= 0 || d > 1)
                return fail("--fixed-dt needs seconds above 0 and at most 1, got '" + v + "'");
            o.fixedDt = static_cast<float>(d);
        } else if (arg == "--scene") {
            if (!next(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
        } else if (arg == "--level") {
            std::string v;
            int n = 0;
            if (!next(v) || !ParseInteger(v, n) || n < 1 || n > 10)
                return fail("--level needs a level from 1 to 10, got '" + v + "'");
            o.level = n;
        } else if (arg == "--quit-after") {
            std::string v;
            double d = 0;
            if (!next(v) || !ParseDouble(v, d) || d < 0)
                return fail("--quit-after needs seconds of at least 0, got '" + v + "'");
            o.quitAfter = d;
        } else if (arg == "--trace") {
            if (!next(o.trace) || o.trace.empty()) return fail("--trace needs a file");
        } else if (arg == "--record") {
            if (!next(o.record) || o.record.empty()) return fail("--record needs a file");
        } else if (arg == "--replay") {
            if (!next(o.replay) || o.replay.empty()) return fail("--replay needs a file");
        } else if (arg == "--screenshot") {
            if (!next(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file");
        } else if (arg == "--autoplay") {
            o.autoplay = hasInline ? value : "good";
            if (o.autoplay != "good" && o.autoplay != "poor" && o.autoplay != "idle")
                return fail("--autoplay style must be good, poor or idle, got '" + o.autoplay + "'");
        } else {
            return fail("unknown option '" + args[i] + "' (see --help)");
        }
    }
    if (!o.record.empty() && !o.replay.empty() && o.record == o.replay)
        return fail("--record and --replay cannot use the same file");
    return r;
}

}  // namespace salon
