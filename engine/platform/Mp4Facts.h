#pragma once
// What an MP4 file says of itself in its index, read without decoding a
// picture: its size, rate, length and the moment each picture is due. A run
// that neither shows nor plays a video still has to give it its length, and
// the index is enough for that; FFmpeg's libraries cost more to load than
// the whole video takes to play in such a run.
//
// The reader vouches only for files it understands whole: one constant-rate
// picture track whose every sample lies inside the file, a plain edit list.
// Anything else (a file cut short, odd timing, another container) is left
// to the decoder, which knows how to fail it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct VideoFacts {
    int width = 0, height = 0;
    double frameRate = 0;
    // The length the file announces, in seconds.
    double duration = 0;
    // Each picture's time from the first, in showing order.
    std::vector<double> pictureTimes;
    // The sound track's length (0: none).
    double soundSeconds = 0;
};

// Reads `n` bytes at `offset`; false when they are not all there.
using ReadAt = std::function<bool(uint64_t offset, void* into, size_t n)>;

// False, with the reason in `why`, when the file is not one the reader
// vouches for.
bool ReadMp4Facts(const ReadAt& read, uint64_t fileSize, VideoFacts& out, std::string& why);
bool ReadMp4Facts(const uint8_t* data, size_t size, VideoFacts& out, std::string& why);
bool ReadMp4File(const std::string& path, VideoFacts& out, std::string& why);

}  // namespace engine
