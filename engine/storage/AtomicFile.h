#pragma once
// Whole-file reads and writes. Writes never leave a half-written file behind:
// the bytes go to a temporary file beside the target, which is flushed to
// disk and then renamed over it, so a crash at any point leaves either the
// old file or the new one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Returns false with a log line when the file cannot be written; the target
// is then unchanged and no temporary file is left.
bool WriteFileAtomically(const std::string& fullPath, const uint8_t* data, size_t size);

// Reads a whole file into out. Returns false with a log line when it cannot
// be read.
bool ReadWholeFile(const std::string& fullPath, std::vector<uint8_t>& out);

}  // namespace engine
