#pragma once
// Plays back a file written by InputRecorder: frame N of the file is fed at
// the N-th call of Next(), with the real time step it was recorded with.
// A malformed line, an overlong one, or a file that ends before its end line
// (cut short) is reported with its file and line number, and the replay
// stops there, without feeding that frame.

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/input/Input.h"

namespace engine {

class InputReplayer {
public:
    InputReplayer() = default;
    ~InputReplayer();
    InputReplayer(const InputReplayer&) = delete;
    InputReplayer& operator=(const InputReplayer&) = delete;

    // Opens the file and checks its header; false with a log line otherwise.
    bool Open(const std::string& path);
    // Feeds the next recorded frame to Input. False when the replay is
    // exhausted: the end of the recording (error() empty), a fault in the
    // file (error() says which), or never opened.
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
    // The format version of the open file.
    int version() const { return version_; }

    // Parses one frame line; on failure returns false and sets `what`.
    static bool ParseFrame(std::string_view line, InputFrame& out, float& dt, std::string& what);

private:
    enum class Read { Line, LastLineUnended, End, TooLong, Error };
    // The next line, without its newline, into lineBuf_.
    Read ReadLine();
    void Fail(const std::string& what);
    void CloseFile();

    std::FILE* in_ = nullptr;
    std::string lineBuf_;
    int version_ = 0;
    bool ended_ = false;  // the end line was read
    std::string path_;
    long long line_ = 0;
    long long frames_ = 0;
    float dt_ = 0;
    InputFrame frame_;
    bool exhausted_ = true;
    std::string error_;
};

}  // namespace engine
