#pragma once
// Helpers shared by the storage tests: a private temporary folder per test,
// and reading and writing whole files.

#include <string>
#include <string_view>
#include <vector>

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

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, std::string_view text);

}  // namespace storage_test
