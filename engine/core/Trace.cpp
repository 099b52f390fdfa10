/*
 * Builds one JSON line per event and sends it to an open file, to an in-memory list, or both. Emit
 * stamps the line and EmitLine delivers it; Open and SetCapture switch the two targets on
 * separately, and with neither on Emit returns early. Log messages join the trace through a sink
 * that is registered once and then stays. A failed write closes the file and keeps the reason in
 * the shared state.
 */
#include "engine/core/Trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"

namespace engine {
namespace {
struct TraceState {
    std::FILE* file = nullptr;
    std::string path;
    std::string error;
    bool capture = false;
    std::vector<std::string> lines;
    std::function<double()> time;
    std::function<long long()> frame;
    int logSink = 0;
};
TraceState& State() {
    static TraceState s;
    return s;
}
void EnsureLogSink() {
    TraceState& s = State();
    if (s.logSink) return;
    s.logSink = Log::AddSink([](LogLevel level, std::string_view msg) {
        // The sink outlives Close and SetCapture(false), so idle calls leave before any JSON is
        // built.
        if (!Trace::active()) return;
        Trace::Emit("log", JsonObject().Str("level", LogLevelName(level)).Str("text", msg));
    });
}
}  // namespace

bool Trace::Open(const std::string& path) {
    TraceState& s = State();
    // An error from closing the previous file is wiped by the next line, so failed() speaks only
    // of the new one.
    Close();
    s.error.clear();
    s.path = path;
    s.file = std::fopen(path.c_str(), "w");
    if (!s.file) {
        s.error = Printable(path, std::string::npos) + ": " + std::strerror(errno);
        Log::Error("cannot write the trace file " + s.error);
        return false;
    }
    EnsureLogSink();
    return true;
}

void Trace::Close() {
    TraceState& s = State();
    if (s.file) {
        // Closing writes out what is still buffered and can fail too; the stream is gone either
        // way, so the pointer is cleared regardless.
        const bool ok = std::fclose(s.file) == 0;
        s.file = nullptr;
        if (!ok && s.error.empty()) s.error = Printable(s.path, std::string::npos) + ": " + std::strerror(errno);
    }
}

bool Trace::failed() { return !State().error.empty(); }
const std::string& Trace::error() { return State().error; }

void Trace::SetCapture(bool capture) {
    State().capture = capture;
    if (capture) EnsureLogSink();
}

bool Trace::active() {
    const TraceState& s = State();
    return s.file || s.capture;
}

void Trace::Emit(std::string_view kind, const JsonObject& fields) {
    TraceState& s = State();
    if (!s.file && !s.capture) return;
    std::string line = "{\"t\":";
    // Without a clock, both stamps are 0.
    line += FormatJsonNumber(s.time ? s.time() : 0.0);
    line += ",\"frame\":";
    line += std::to_string(s.frame ? s.frame() : 0);
    line += ",\"kind\":";
    AppendJsonString(line, kind);
    // The comma belongs to the fields: with none, the line ends right after the kind.
    if (!fields.body().empty()) {
        line += ',';
        line += fields.body();
    }
    line += '}';
    EmitLine(line);
}

void Trace::EmitLine(const std::string& line) {
    TraceState& s = State();
    if (s.file) {
        // Each line is flushed, so a run that is killed keeps its trace up to
        // its last event, and a full disk shows at the line it first refused.
        const bool ok =
            std::fputs(line.c_str(), s.file) >= 0 && std::fputc('\n', s.file) != EOF && std::fflush(s.file) == 0;
        if (!ok) {
            // Saved before fclose, which may overwrite errno.
            const int err = errno;
            std::fclose(s.file);
            s.file = nullptr;
            s.error = Printable(s.path, std::string::npos) + ": " + std::strerror(err);
            // Closed first: the log line must not come back here.
            Log::Error("cannot write the trace file " + s.error + "; trace stopped");
        }
    }
    if (s.capture) s.lines.push_back(line);
}

const std::vector<std::string>& Trace::captured() { return State().lines; }
void Trace::ClearCaptured() { State().lines.clear(); }

// Both functions are kept until replaced, so whatever they refer to must outlive their last use
// here.
void Trace::SetClock(std::function<double()> time, std::function<long long()> frame) {
    State().time = std::move(time);
    State().frame = std::move(frame);
}

}  // namespace engine
