#pragma once
// The trace: one JSON line per event that a player sees or hears or that the
// game stores, stamped with scaled game time and frame number. Lines go to a
// file (--trace) and are kept in memory while capture is on (tests).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

class Trace {
public:
    // Opens the trace file; returns false with a log line when it cannot be written.
    static bool Open(const std::string& path);
    // Closes the file. A write that fails (a full disk) closes it at once,
    // with one log line; the trace then counts as failed until the next Open.
    static void Close();
    static bool failed();
    // What failed, "file: why"; empty when nothing did.
    static const std::string& error();
    static void SetCapture(bool capture);
    static bool active();

    // Writes {"t":...,"frame":...,"kind":kind, <fields>}.
    static void Emit(std::string_view kind, const JsonObject& fields = {});
    // Writes a complete line as given (the summary line).
    static void EmitLine(const std::string& line);

    static const std::vector<std::string>& captured();
    static void ClearCaptured();

    // The clock that stamps lines; set by the engine.
    static void SetClock(std::function<double()> time, std::function<long long()> frame);
};

}  // namespace engine
