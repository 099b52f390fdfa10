/*
 * Turns the command line into an Options value and reads the advert setting stored in the data
 * folder. ParseOptions walks the arguments once, and the first bad one ends the parse with a
 * one-line error. ReadAdsSetting stands apart because RunApp calls it only when --ads was not
 * given, after the data folder is known. Both quote outside text in their messages through Shown.
 */
#include "app/Options.h"

#include <fstream>

#include "engine/core/NumberParse.h"
#include "engine/core/Printable.h"

namespace salon {

namespace {

// The smallest frame step worth asking for: below it a run of any length
// takes millions of frames per simulated second.
constexpr float kMinFixedDt = 0.0001f;
// A window any smaller has no room for the play screen's controls; any
// larger is no display there is.
constexpr int kMinSide = 160;
constexpr int kMaxSide = 8192;

// A value quoted back in an error, safe to print whatever it holds.
std::string Shown(const std::string& value) { return "'" + engine::Printable(value) + "'"; }

}  // namespace

// The ranges and defaults are typed out by hand here, so a changed limit in ParseOptions or in
// kMinFixedDt needs this text changed with it.
std::string UsageText() {
    return "Usage: salon [options]\n"
           "  --help               show this text\n"
           "  --version            show the version and the commit it was built from\n"
           "  --headless           run without a window (offscreen drawing)\n"
           "  --no-render          run without drawing at all (fastest headless runs)\n"
           "  --data-dir DIR       folder for saved progress and screenshots\n"
           "                       (default: $XDG_DATA_HOME/salon, else ~/.local/share/salon)\n"
           "  --seed N             seed for every random choice (default: from the clock)\n"
           "  --fixed-dt SECONDS   every frame advances exactly this much time (0.0001-1)\n"
           "  --scene NAME         start in this scene\n"
           "  --level N            play level N (1-10)\n"
           "  --quit-after SECONDS quit after this much frame time, paused or not\n"
           "  --trace FILE         write what the player sees and hears as JSON lines\n"
           "  --record FILE        record this run's input\n"
           "  --replay FILE        play recorded input back\n"
           "  --screenshot FILE    write the last drawn frame as PNG at exit\n"
           "  --levels FILE        read the levels' numbers from FILE instead of the shipped file\n"
           "  --autoplay[=STYLE]   play by itself (good, poor, idle or skip; default good)\n"
           "  --ads MODE           house: the studio's own adverts and reward videos (default);\n"
           "                       off: no ad service, so no adverts and no video rewards\n"
           "                       (default: the word in DATA/ads, else house)\n"
           "  --size WxH           the window's (or offscreen) size in pixels (default 1280x720)\n"
           "  --storyboard DIR     write a picture of each moment of the play (start, apron,\n"
           "                       tools, barber mode, mid-cut, hand-in, results) into DIR\n";
}

// Options may come in any order, and a repeated one overwrites the earlier value: --level 2
// --level 5 leaves the level at 5. The check across two options waits until after the loop, when
// both paths are known.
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
        // Only the first = splits, and only after a leading --, so --trace=a=b.txt gives --trace
        // and the value a=b.txt. A separate value such as a=b stays whole, since next takes it
        // straight from args.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        // hasInline is set even when nothing follows the =, so --headless= is refused just like
        // --headless=1.
        auto flag = [&](bool& target) -> bool {
            if (hasInline) return false;
            target = true;
            return true;
        };
        // Taking a separate value moves i past it, so the loop does not read it as an option. The
        // value is not looked at: in --trace --headless the trace file is named --headless. When
        // no argument is left, out keeps what it held.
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
        } else if (arg == "--version") {
            if (!flag(o.version)) return fail("--version takes no value");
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
            if (!next(v) || !engine::ParseNumber(v, s))
                return fail("--seed needs a whole number from 0 to 18446744073709551615, got " + Shown(v));
            // The seed is an optional, so --seed 0 is a real seed and not a request for the clock.
            o.seed = s;
        } else if (arg == "--fixed-dt") {
            std::string v;
            // Checked as the float the engine steps with, not as the text's
            // double: a value that rounds to 0 would mean real frame time.
            float d = 0;
            if (!next(v) || !engine::ParseNumber(v, d) || d < kMinFixedDt || d > 1)
                return fail("--fixed-dt needs seconds from 0.0001 to 1, got " + Shown(v));
            o.fixedDt = d;
        } else if (arg == "--scene") {
            if (!next(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
        } else if (arg == "--level") {
            std::string v;
            int n = 0;
            if (!next(v) || !engine::ParseNumber(v, n) || n < 1 || n > 10)
                return fail("--level needs a level from 1 to 10, got " + Shown(v));
            o.level = n;
        } else if (arg == "--quit-after") {
            std::string v;
            double d = 0;
            // Zero is allowed and ends the run before its first frame, as RunApp tests the limit
            // ahead of each step; the negative default means no limit.
            if (!next(v) || !engine::ParseNumber(v, d) || d < 0)
                return fail("--quit-after needs seconds of at least 0, got " + Shown(v));
            o.quitAfter = d;
        } else if (arg == "--trace") {
            if (!next(o.trace) || o.trace.empty()) return fail("--trace needs a file");
        } else if (arg == "--record") {
            if (!next(o.record) || o.record.empty()) return fail("--record needs a file");
        } else if (arg == "--replay") {
            if (!next(o.replay) || o.replay.empty()) return fail("--replay needs a file");
        } else if (arg == "--screenshot") {
            if (!next(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file");
        } else if (arg == "--levels") {
            if (!next(o.levels) || o.levels.empty()) return fail("--levels needs a file");
        } else if (arg == "--size") {
            std::string v;
            // For 1280x720 x is 4, so the parts are 1280 and 720. A missing value also gives npos,
            // which the test below catches before either part is cut out.
            const size_t x = next(v) ? v.find('x') : std::string::npos;
            int w = 0, h = 0;
            if (x == std::string::npos || !engine::ParseNumber(v.substr(0, x), w) ||
                !engine::ParseNumber(v.substr(x + 1), h) || w < kMinSide || h < kMinSide || w > kMaxSide ||
                h > kMaxSide)
                return fail("--size needs WIDTHxHEIGHT, each from " + std::to_string(kMinSide) + " to " +
                            std::to_string(kMaxSide) + " pixels, got " + Shown(v));
            // Both sides are stored together after both pass, which lets RunApp test the width
            // alone to know that a size was given.
            o.width = w;
            o.height = h;
        } else if (arg == "--storyboard") {
            if (!next(o.storyboard) || o.storyboard.empty()) return fail("--storyboard needs a folder");
        } else if (arg == "--autoplay") {
            // The style comes only from an inline value, never from the next argument: --autoplay
            // poor sets good and then fails on poor as an unknown option. --autoplay= gives an
            // empty style and fails the check.
            o.autoplay = hasInline ? value : "good";
            if (o.autoplay != "good" && o.autoplay != "poor" && o.autoplay != "idle" && o.autoplay != "skip")
                return fail("--autoplay style must be good, poor, idle or skip, got " + Shown(o.autoplay));
        } else if (arg == "--ads") {
            if (!next(o.ads) || (o.ads != "house" && o.ads != "off"))
                return fail("--ads needs house or off, got " + Shown(o.ads));
        } else {
            return fail("unknown option " + Shown(args[i]) + " (see --help)");
        }
    }
    // Compares the spelling only, so r.txt and ./r.txt pass here; FindFileClash later compares the
    // files themselves.
    if (!o.record.empty() && !o.replay.empty() && o.record == o.replay)
        return fail("--record and --replay cannot use the same file");
    return r;
}

}  // namespace salon

namespace salon {

bool ReadAdsSetting(const std::string& dataDir, std::string& warning) {
    warning.clear();
    const std::string path = dataDir + "/ads";
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;
    // The setting is one word; a longer file is not one we wrote.
    char buffer[64];
    // A short file makes read fail at its end, yet gcount still tells how many bytes arrived; the
    // buffer has no terminator, so the word is built from that count.
    in.read(buffer, sizeof buffer);
    std::string word(buffer, static_cast<size_t>(in.gcount()));
    // Trimming works on the ends only: a file holding off and a newline gives off, while two words
    // keep the space between them and match neither setting.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!word.empty() && space(word.back())) word.pop_back();
    size_t start = 0;
    while (start < word.size() && space(word[start])) ++start;
    word.erase(0, start);
    if (word == "off") return false;
    if (word == "house") return true;
    // An empty file lands here as well, and so does OFF, since the match is exact.
    warning = path + " should hold house or off, not " + Shown(word) + "; the house adverts stay on";
    return true;
}

}  // namespace salon
