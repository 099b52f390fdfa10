#pragma once
// Helpers shared by the storage tests: a private temporary folder per test
// and a recorder of log lines.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace storage_test {

// A fresh folder under the test temp dir, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }
    // Names of the entries directly inside the folder, sorted.
    std::vector<std::string> List() const;

private:
    std::string path_;
};

// Records every log line written while it lives.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // Whether some line of the level contains every one of the parts.
    bool Has(engine::LogLevel level, std::initializer_list<std::string_view> parts) const;
    size_t count() const { return lines_.size(); }
    std::string Dump() const;

private:
    int sink_ = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, std::string_view text);

}  // namespace storage_test
