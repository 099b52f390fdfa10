/*
 * Reads a recording line by line and feeds each frame to Input, as a live source would. Open
 * checks the header and fixes the format version, then every Next reads one line, parses it with
 * ParseFrame and passes the result to Input::Feed. Since Feed merges frames that are not applied
 * yet, Next should run once per ApplyPending to keep the recorded frames separate. Any damage goes
 * through Fail, which records the line number, closes the file and makes further Next calls return
 * false.
 */
#include "engine/input/InputReplayer.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/NumberParse.h"
#include "engine/core/Printable.h"
#include "engine/input/InputRecorder.h"

namespace engine {
namespace {

bool ParseFloat(std::string_view s, float& out) { return ParseNumber(s, out); }
bool ParseInt(std::string_view s, int& out) { return ParseNumber(s, out); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reverses the recorder's percent-encoding: "a%2Cb" gives "a,b". On false, `out` may hold the part
// decoded so far.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must exist: "%4" has size 2, so 0 + 2 >= 2 rejects it, while "%41" passes
        // with 2 < 3.
        if (i + 2 >= s.size()) return false;
        int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Empty pieces are kept, so "1,,2" gives three parts and an empty string gives one. The result
// therefore has at least one element, which lets ParseFrame read fields[0] unchecked. The views
// point into the caller's buffer.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        parts.push_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return parts;
}

// A piece of a bad line, quoted in an error: printable and short.
std::string Excerpt(std::string_view s) { return Printable(s, 40); }

}  // namespace

// Returns false with the reason in `what`; `out` may then be partly filled, so the caller has to
// discard it.
bool InputReplayer::ParseFrame(std::string_view line, InputFrame& out, float& dt, std::string& what) {
    out = InputFrame{};
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> fields = Split(line, ' ');
    if (!ParseFloat(fields[0], dt) || dt < 0) {
        what = "expected a time step, got \"" + Excerpt(fields[0]) + "\"";
        return false;
    }
    for (size_t i = 1; i < fields.size(); ++i) {
        std::string_view f = fields[i];
        if (f == "q") {
            out.quit = true;
            continue;
        }
        // The size test protects both f[1] and substr(2). It also rejects the empty field that a
        // doubled or trailing space leaves.
        if (f.size() < 2 || f[1] != '=') {
            what = "unknown field \"" + Excerpt(f) + "\"";
            return false;
        }
        char kind = f[0];
        // Splitting before decoding is sound because the recorder writes a comma inside a name or
        // text as %2C.
        std::vector<std::string_view> parts = Split(f.substr(2), ',');
        bool ok = false;
        switch (kind) {
            case 't': {
                InputFrame::Finger finger;
                ok = (parts.size() == 3 || parts.size() == 4) && ParseInt(parts[0], finger.id) &&
                     ParseFloat(parts[1], finger.position.x) && ParseFloat(parts[2], finger.position.y);
                // The fourth part is optional: "t=3,10,20" is a finger held down, "t=3,10,20,l"
                // the same finger lifted.
                if (ok && parts.size() == 4) {
                    if (parts[3] == "l") finger.lifted = true;
                    else if (parts[3] == "c") finger.cancelled = true;
                    else ok = false;
                }
                if (ok) out.fingers.push_back(finger);
                break;
            }
            case 'a': {
                std::string name;
                float v = 0;
                ok = parts.size() == 2 && Unescape(parts[0], name) && !name.empty() && ParseFloat(parts[1], v);
                if (ok) out.axes.emplace_back(std::move(name), v);
                break;
            }
            case 'k': {
                ok = true;
                for (auto p : parts) {
                    int k = 0;
                    if (!ParseInt(p, k)) {
                        ok = false;
                        break;
                    }
                    out.keysHeld.push_back(k);
                }
                break;
            }
            case 'x':
                // "x=" is accepted as empty text. A repeated x field replaces the earlier one,
                // since Unescape clears its output first.
                ok = parts.size() == 1 && Unescape(parts[0], out.text);
                break;
            case 'w':
                ok = parts.size() == 1 && ParseFloat(parts[0], out.scroll);
                break;
            case 'r':
                // The recorder leaves the field out unless both sizes are positive, so zero or
                // less counts as malformed.
                ok = parts.size() == 2 && ParseInt(parts[0], out.screenWidth) && ParseInt(parts[1], out.screenHeight) &&
                     out.screenWidth > 0 && out.screenHeight > 0;
                break;
            default:
                what = "unknown field \"" + Excerpt(f) + "\"";
                return false;
        }
        if (!ok) {
            what = "malformed field \"" + Excerpt(f) + "\"";
            return false;
        }
    }
    return true;
}

InputReplayer::~InputReplayer() { CloseFile(); }

void InputReplayer::CloseFile() {
    if (in_) std::fclose(in_);
    in_ = nullptr;
}

// Fills lineBuf_ without the newline and tells how the line ended; the callers decide which
// endings are acceptable.
InputReplayer::Read InputReplayer::ReadLine() {
    lineBuf_.clear();
    for (;;) {
        // Kept as int so that the byte 0xFF stays distinct from EOF.
        const int c = std::getc(in_);
        if (c == EOF) {
            if (std::ferror(in_)) return Read::Error;
            // No bytes before the end means the previous line was complete; leftover bytes are a
            // line that lacks its newline.
            return lineBuf_.empty() ? Read::End : Read::LastLineUnended;
        }
        if (c == '\n') return Read::Line;
        // A line is never longer than the recorder writes; a file that is
        // one endless line (a device, a damaged file) stops here.
        if (lineBuf_.size() >= kInputRecordMaxLine) return Read::TooLong;
        lineBuf_ += static_cast<char>(c);
    }
}

bool InputReplayer::Open(const std::string& path) {
    CloseFile();
    path_ = path;
    line_ = 0;
    frames_ = 0;
    dt_ = 0;
    frame_ = InputFrame{};
    error_.clear();
    // Stays true until the header is accepted, so Next returns false after a failed Open instead
    // of reading a null file.
    exhausted_ = true;
    ended_ = false;
    version_ = 0;
    in_ = std::fopen(path.c_str(), "rb");
    if (!in_) {
        error_ = Printable(path, std::string::npos) + ": cannot be read: " + std::strerror(errno);
        Log::Error("input replay: " + error_);
        return false;
    }
    ++line_;
    const Read r = ReadLine();
    const std::string expected = "salon-input " + std::to_string(kInputRecordVersion);
    if (r == Read::End) {
        Fail("empty file, expected the header \"" + expected + "\"");
        return false;
    }
    if (r == Read::Error) {
        Fail(std::strerror(errno));
        return false;
    }
    std::string_view header = lineBuf_;
    if (!header.empty() && header.back() == '\r') header.remove_suffix(1);
    // The header needs its newline too: one cut off right after the version number ends up in the
    // error branch.
    if (r == Read::Line && header == "salon-input 1") {
        version_ = 1;
    } else if (r == Read::Line && header == expected) {
        version_ = kInputRecordVersion;
    } else {
        Fail("expected the header \"" + expected + "\", got \"" + Excerpt(header) + "\"");
        return false;
    }
    exhausted_ = false;
    return true;
}

// Stops the replay for good until the next Open; the message has the form "file:line: what".
void InputReplayer::Fail(const std::string& what) {
    error_ = Printable(path_, std::string::npos) + ":" + std::to_string(line_) + ": " + what;
    Log::Error("input replay: " + error_ + "; replay stopped");
    exhausted_ = true;
    CloseFile();
}

// Returns true when a frame was fed, and false both at a proper end and on an error; error_ is set
// only in the second case.
bool InputReplayer::Next() {
    if (exhausted_) return false;
    ++line_;
    const Read r = ReadLine();
    const auto cut = [this] {
        Fail("the recording is cut short after " + std::to_string(frames_) + " frames (it has no end line)");
        return false;
    };
    switch (r) {
        case Read::Error:
            Fail(std::strerror(errno));
            return false;
        case Read::TooLong:
            Fail("a line longer than " + std::to_string(kInputRecordMaxLine) + " bytes");
            return false;
        case Read::End:
            // From version 2 on, running out of lines is a proper end only after the end line;
            // version 1 has none to wait for.
            if (version_ >= 2 && !ended_) return cut();
            exhausted_ = true;
            CloseFile();
            return false;
        case Read::LastLineUnended:
            // The recorder ends every line; a last line without its newline
            // is where the writing stopped.
            if (version_ >= 2) return cut();
            // In version 1 the unended line is parsed like any other, and the following call then
            // meets the end of the file.
            break;
        case Read::Line:
            break;
    }
    // This view is valid only until the next ReadLine, which reuses the buffer.
    std::string_view line = lineBuf_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (ended_) {
        Fail("text after the end line");
        return false;
    }
    // A frame line starts with a number, so this prefix cannot be confused with one.
    if (version_ >= 2 && line.substr(0, 4) == "end ") {
        long long count = -1;
        // After three frames only "end 3" is accepted; another count means that lines were lost or
        // added.
        if (!ParseNumber(line.substr(4), count) || count != frames_) {
            Fail("the end line \"" + Excerpt(line) + "\" does not match the " + std::to_string(frames_) +
                 " frames before it");
            return false;
        }
        ended_ = true;
        // Only an end of file may follow.
        return Next();
    }
    // Parsing into locals leaves frame_ and dt_ at the last good frame when this line is
    // malformed.
    InputFrame f;
    float dt = 0;
    std::string what;
    if (!ParseFrame(line, f, dt, what)) {
        Fail(what);
        return false;
    }
    frame_ = std::move(f);
    dt_ = dt;
    ++frames_;
    Input::Feed(frame_);
    return true;
}

}  // namespace engine
