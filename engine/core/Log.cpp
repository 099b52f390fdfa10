/*
 * Passes each message, escaped where needed, to standard error and to the registered sinks. One
 * LogState, built on first use, holds the sinks, the texts already warned about and the flag that
 * stops recursion. It has no lock, so calls must not overlap between threads.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Printable.h"

namespace engine {
namespace {
struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    std::set<std::string, std::less<>> once;
    int nextId = 1;
    bool echo = true;
    bool writing = false;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view raw) {
    LogState& s = State();
    // Messages quote file names, typed text and lines of data files; none of
    // it may reach a terminal as control codes or broken characters.
    std::string escaped;
    if (!IsPrintable(raw)) escaped = Printable(raw, std::numeric_limits<size_t>::max());
    // Points into raw or escaped, so a sink that keeps the text must copy it.
    const std::string_view message = escaped.empty() ? raw : std::string_view(escaped);
    if (s.echo)
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    // A sink that logs must not recurse into itself.
    if (s.writing) return;
    s.writing = true;
    // Loops over a copy, so a sink may add or remove sinks while it runs; the change counts from
    // the next message.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, message);
    s.writing = false;
}

void Log::WarningOnce(std::string_view message) {
    LogState& s = State();
    if (s.once.find(message) != s.once.end()) return;
    // Recorded before writing, so a sink that repeats the same warning does not write it again.
    s.once.emplace(message);
    Warning(message);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& v = State().sinks;
    std::erase_if(v, [id](const auto& p) { return p.first == id; });
}

void Log::SetEcho(bool e) { State().echo = e; }
bool Log::echo() { return State().echo; }

}  // namespace engine
