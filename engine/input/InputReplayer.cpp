#include "engine/input/InputReplayer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"

namespace engine {
namespace {

bool ParseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool ParseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return false;
        int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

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
std::string Excerpt(std::string_view s) {
    std::string out;
    for (unsigned char c : s.substr(0, 40)) {
        if (c >= ' ' && c <= '~') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    if (s.size() > 40) out += "...";
    return out;
}

}  // namespace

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
        if (f.size() < 2 || f[1] != '=') {
            what = "unknown field \"" + Excerpt(f) + "\"";
            return false;
        }
        char kind = f[0];
        std::vector<std::string_view> parts = Split(f.substr(2), ',');
        bool ok = false;
        switch (kind) {
            case 't': {
                InputFrame::Finger finger;
                ok = (parts.size() == 3 || parts.size() == 4) && ParseInt(parts[0], finger.id) &&
                     ParseFloat(parts[1], finger.position.x) && ParseFloat(parts[2], finger.position.y);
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
                ok = parts.size() == 1 && Unescape(parts[0], out.text);
                break;
            case 'w':
                ok = parts.size() == 1 && ParseFloat(parts[0], out.scroll);
                break;
            case 'r':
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

bool InputReplayer::Open(const std::string& path) {
    in_ = std::ifstream(path, std::ios::binary);
    path_ = path;
    line_ = 0;
    frames_ = 0;
    dt_ = 0;
    frame_ = InputFrame{};
    error_.clear();
    exhausted_ = true;
    if (!in_) {
        error_ = path + ": cannot be read";
        Log::Error("input replay: " + error_);
        return false;
    }
    std::string header;
    ++line_;
    if (!std::getline(in_, header)) {
        Fail("empty file, expected the header \"salon-input " + std::to_string(kInputRecordVersion) + "\"");
        return false;
    }
    if (!header.empty() && header.back() == '\r') header.pop_back();
    const std::string expected = "salon-input " + std::to_string(kInputRecordVersion);
    if (header != expected) {
        Fail("expected the header \"" + expected + "\", got \"" + Excerpt(header) + "\"");
        return false;
    }
    exhausted_ = false;
    return true;
}

void InputReplayer::Fail(const std::string& what) {
    error_ = path_ + ":" + std::to_string(line_) + ": " + what;
    Log::Error("input replay: " + error_ + "; replay stopped");
    exhausted_ = true;
    in_.close();
}

bool InputReplayer::Next() {
    if (exhausted_) return false;
    std::string line;
    ++line_;
    if (!std::getline(in_, line)) {
        exhausted_ = true;
        in_.close();
        return false;
    }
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
