#pragma once
// The app's persistent data folder: where the stored preferences and the
// result screenshot live. Game code names files by a plain relative name;
// the folder keeps them inside itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataFolder {
public:
    // Makes dir (with its parents) the data folder, creating it when missing.
    // Returns false with one log line when it cannot be created; the folder
    // is then unset and every file operation fails.
    static bool Init(const std::string& dir);
    // The absolute folder path, empty before a successful Init.
    static const std::string& path();

    // $XDG_DATA_HOME/salon, else $HOME/.local/share/salon.
    static std::string DefaultPath();

    // The full path of a file in the folder. Names that are empty, absolute,
    // contain a ".." component or a NUL, or name a folder rather than a file,
    // are refused with a log line and give "".
    static std::string Resolve(std::string_view fileName);

    static bool Exists(std::string_view fileName);
    // False with a log line when the file is missing, unreadable, not a
    // regular file, or larger than maxBytes (checked before it is read).
    static constexpr size_t kMaxReadBytes = size_t{64} << 20;
    static bool ReadAllBytes(std::string_view fileName, std::vector<uint8_t>& out, size_t maxBytes = kMaxReadBytes);
    // Replaces the file as a whole (temporary file, then rename). Missing
    // sub-folders in the name are created.
    static bool WriteAllBytes(std::string_view fileName, const std::vector<uint8_t>& bytes);
    // True when the file is gone afterwards, including when it never existed;
    // false with a log line when it could not be removed.
    static bool Delete(std::string_view fileName);
};

}  // namespace engine
