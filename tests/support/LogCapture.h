#pragma once
// Records every log line written while it lives, with its level, for tests
// that check what was reported and how often.

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace salon::testing {

class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture()
        : sink_(engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
              lines_.push_back({level, std::string(text)});
          })) {}
    ~LogCapture() { engine::Log::RemoveSink(sink_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    size_t count() const { return lines_.size(); }
    // Lines that contain the text, of any level.
    int Count(std::string_view text) const {
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                              [&](const Line& l) { return l.text.find(text) != std::string::npos; }));
    }
    int Count(engine::LogLevel level) const {
        return static_cast<int>(
            std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
    }
    // Whether some line of the level contains every one of the parts.
    bool Has(engine::LogLevel level, std::initializer_list<std::string_view> parts) const {
        return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
            return l.level == level && std::all_of(parts.begin(), parts.end(), [&](std::string_view p) {
                       return l.text.find(p) != std::string::npos;
                   });
        });
    }
    // Every line, for a failure message.
    std::string Dump() const {
        std::string out;
        for (const Line& l : lines_) out += std::string(engine::LogLevelName(l.level)) + ": " + l.text + "\n";
        return out;
    }
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int sink_;
};

}  // namespace salon::testing
