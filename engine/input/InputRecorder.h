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

#include <cstdio>
#include <string>

#include "engine/input/Input.h"

namespace engine {

inline constexpr int kInputRecordVersion = 1;

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates (or truncates) the file and writes the header; false with a
    // log line when it cannot be written.
    bool Open(const std::string& path);
    // Appends one frame. After a write error the recorder logs once and closes.
    void Write(const InputFrame& frame, float dt);
    void Close();
    bool isOpen() const { return file_ != nullptr; }
    long long framesWritten() const { return frames_; }

    // One frame as a line of the file (without the newline).
    static std::string FormatFrame(const InputFrame& frame, float dt);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    long long frames_ = 0;
};

}  // namespace engine
