#pragma once
// Engine log: one line per message, echoed to standard error and to every
// registered sink (the trace, tests).

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Writes a message once per distinct text for the whole run.
    static void WarningOnce(std::string_view message);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Whether lines are echoed to standard error (on by default).
    static void SetEcho(bool echo);
    static bool echo();
};

}  // namespace engine
