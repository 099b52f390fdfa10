#pragma once
// Plays back a file written by InputRecorder: frame N of the file is fed at
// the N-th call of Next(), with the real time step it was recorded with.
// A malformed line is reported with its file and line number, and the
// replay stops there (as if the file ended), without feeding that frame.

#include <fstream>
#include <string>
#include <string_view>

#include "engine/input/Input.h"

namespace engine {

class InputReplayer {
public:
    // Opens the file and checks its header; false with a log line otherwise.
    bool Open(const std::string& path);
    // Feeds the next recorded frame to Input. False when the replay is
    // exhausted (end of file, a malformed line, or never opened).
    bool Next();
    // The recorded dt of the frame Next() fed last.
    float dt() const { return dt_; }
    // The frame Next() fed last, as read.
    const InputFrame& frame() const { return frame_; }
    // Frames fed so far.
    long long framesRead() const { return frames_; }
    bool exhausted() const { return exhausted_; }
    // The last problem, "file:line: what" (empty when none).
    const std::string& error() const { return error_; }

    // Parses one frame line; on failure returns false and sets `what`.
    static bool ParseFrame(std::string_view line, InputFrame& out, float& dt, std::string& what);

private:
    void Fail(const std::string& what);

    std::ifstream in_;
    std::string path_;
    long long line_ = 0;
    long long frames_ = 0;
    float dt_ = 0;
    InputFrame frame_;
    bool exhausted_ = true;
    std::string error_;
};

}  // namespace engine
