#pragma once
// Writes every applied input frame to a text file, one line per frame with
// the frame's real time step, so a replay can reproduce the run exactly.
//
// File format: the first line is "salon-input <version>". Each further line
// is one frame: its dt, then space-separated fields:
//   t=<id>,<x>,<y>[,l|,c]  a finger (l: lifted this frame, c: cancelled)
//   a=<name>,<value>       a named axis
//   k=<key>[,<key>...]     keys held
//   x=<text>               typed text
//   w=<steps>              wheel steps
//   r=<width>,<height>     screen resized
//   q                      quit requested
// Names and text are percent-encoded (bytes outside '!'..'~', and % , =).
// Floats are written in their shortest form that reads back bit-exact.
// The last line is "end <frames>", written when the recording is closed, so
// a file cut short (a full disk, a killed run) is told from a finished one.
// Version 1 files have no end line; they are still read, to their last line.
// No line is longer than kInputRecordMaxLine bytes.

#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/input/Input.h"

namespace engine {

inline constexpr int kInputRecordVersion = 2;
inline constexpr size_t kInputRecordMaxLine = 64 * 1024;

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates (or truncates) the file and writes the header; false with a
    // log line when it cannot be written.
    bool Open(const std::string& path);
    // Appends one frame. After a write error the recorder logs once, closes
    // and counts as failed.
    void Write(const InputFrame& frame, float dt);
    // Writes the end line and closes the file; a failure there (the last
    // buffered frames not reaching the disk) also counts as failed.
    void Close();
    bool isOpen() const { return file_ != nullptr; }
    long long framesWritten() const { return frames_; }
    // Whether some part of the recording could not be written; error() says
    // what, "file: why".
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // One frame as a line of the file (without the newline).
    static std::string FormatFrame(const InputFrame& frame, float dt);

private:
    void Fail(const std::string& why);

    std::FILE* file_ = nullptr;
    std::string path_;
    long long frames_ = 0;
    std::string error_;
};

}  // namespace engine
