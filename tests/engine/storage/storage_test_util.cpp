/*
 * Gives tests a private folder on disk, and plain whole-file reads and writes that do not go
 * through the storage code under test. The folder lives as long as its TempFolder object; an empty
 * path_ means that creating it failed.
 */
#include "tests/engine/storage/storage_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace storage_test {

TempFolder::TempFolder() {
    std::string pattern = testing::TempDir();
    if (pattern.empty() || pattern.back() != '/') pattern += '/';
    pattern += "salon-storage-XXXXXX";
    // mkdtemp overwrites the X characters in place, so it needs a writable buffer with its own
    // terminator.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed for " << pattern;
        return;
    }
    path_ = buf.data();
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) fs::remove_all(path_, ec);
}

std::vector<std::string> TempFolder::List() const {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list.
    for (const auto& e : fs::directory_iterator(path_, ec)) names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace storage_test
