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

// Opens a file for reading only when it is a regular file of at most
// maxBytes: a folder, a pipe or a device (which could block the open or never
// end) and anything larger are refused before a byte is read. Returns the
// descriptor, or -1 with `error` saying why. No log line.
int OpenRegularFile(const std::string& fullPath, size_t maxBytes, std::string& error);

// Reads a whole regular file of at most maxBytes into out; false with `error`
// saying why, and out empty, otherwise. No log line.
bool ReadRegularFile(const std::string& fullPath, size_t maxBytes, std::vector<uint8_t>& out, std::string& error);

// As ReadRegularFile, with the reason logged as a warning.
bool ReadWholeFile(const std::string& fullPath, std::vector<uint8_t>& out, size_t maxBytes);

}  // namespace engine
