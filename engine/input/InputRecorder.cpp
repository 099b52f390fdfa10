/*
 * Writes input frames to a file as text, one line each, in the form InputReplayer reads back. Open
 * writes the header, Write formats a frame through FormatFrame and appends it, and Close adds the
 * end line with the frame count. Errors go through Fail, which closes the file, so later Write
 * calls do nothing until Open is called again.
 */
#include "engine/input/InputRecorder.h"

#include <charconv>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"

namespace engine {
namespace {

// std::to_chars ignores the locale, so the decimal mark cannot turn into a comma, which separates
// values in this format.
void AppendFloat(std::string& out, float v) {
    if (!std::isfinite(v)) v = 0.0f;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendInt(std::string& out, long long v) { out += std::to_string(v); }

void AppendEscaped(std::string& out, std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    // Unsigned bytes keep c >> 4 within 0 to 15 for UTF-8 text. A space, 0x20, becomes "%20".
    for (unsigned char c : s) {
        if (c < '!' || c > '~' || c == '%' || c == ',' || c == '=') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

}  // namespace

InputRecorder::~InputRecorder() { Close(); }

bool InputRecorder::Open(const std::string& path) {
    Close();
    error_.clear();
    path_ = path;
    frames_ = 0;
    // Binary mode keeps the line ending a bare newline on every platform.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        Fail(std::strerror(errno));
        return false;
    }
    if (std::fprintf(file_, "salon-input %d\n", kInputRecordVersion) < 0) {
        Fail(std::strerror(errno));
        return false;
    }
    return true;
}

void InputRecorder::Fail(const std::string& why) {
    // The first cause is kept, and logged once; later failures only make sure the file is closed.
    if (error_.empty()) {
        error_ = Printable(path_, std::string::npos) + ": " + why;
        Log::Error("input recording: cannot write " + error_ + "; recording stopped");
    }
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

std::string InputRecorder::FormatFrame(const InputFrame& f, float dt) {
    std::string line;
    line.reserve(32 + f.fingers.size() * 24);
    AppendFloat(line, dt);
    for (const auto& finger : f.fingers) {
        line += " t=";
        AppendInt(line, finger.id);
        line += ',';
        AppendFloat(line, finger.position.x);
        line += ',';
        AppendFloat(line, finger.position.y);
        // Cancelled is tested first, matching ApplyPending, where it also wins over lifted.
        if (finger.cancelled) line += ",c";
        else if (finger.lifted) line += ",l";
    }
    for (const auto& [name, value] : f.axes) {
        line += " a=";
        AppendEscaped(line, name);
        line += ',';
        AppendFloat(line, value);
    }
    if (!f.keysHeld.empty()) {
        line += " k=";
        for (size_t i = 0; i < f.keysHeld.size(); ++i) {
            if (i) line += ',';
            AppendInt(line, f.keysHeld[i]);
        }
    }
    if (!f.text.empty()) {
        line += " x=";
        AppendEscaped(line, f.text);
    }
    if (f.scroll != 0) {
        line += " w=";
        AppendFloat(line, f.scroll);
    }
    if (f.screenWidth > 0 && f.screenHeight > 0) {
        line += " r=";
        AppendInt(line, f.screenWidth);
        line += ',';
        AppendInt(line, f.screenHeight);
    }
    if (f.quit) line += " q";
    return line;
}

void InputRecorder::Write(const InputFrame& frame, float dt) {
    if (!file_) return;
    std::string line = FormatFrame(frame, dt);
    // The limit excludes the newline added below, just as the replayer counts it.
    if (line.size() > kInputRecordMaxLine) {
        Fail("a frame of " + std::to_string(line.size()) + " bytes is longer than a line may be");
        return;
    }
    line += '\n';
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
        Fail(std::strerror(errno));
        return;
    }
    // Counted after the write succeeded, because the end line must match the number of frame
    // lines.
    ++frames_;
}

void InputRecorder::Close() {
    if (!file_) return;
    // Buffered frames reach the file only now: a full disk may show here.
    errno = 0;
    const bool ended = std::fprintf(file_, "end %lld\n", frames_) >= 0 && std::fflush(file_) == 0;
    // Saved before fclose, which may change errno.
    const int err = errno;
    if (std::fclose(file_) != 0 || !ended) {
        // fclose releases the stream even when it fails, so the pointer is cleared first to keep
        // Fail from closing it twice.
        file_ = nullptr;
        Fail(std::strerror(err ? err : errno));
        return;
    }
    file_ = nullptr;
}

}  // namespace engine
