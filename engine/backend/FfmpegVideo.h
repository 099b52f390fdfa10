#pragma once
// The video driver: files decoded with FFmpeg's libraries (libavformat,
// libavcodec, libswscale, libswresample). The libraries are loaded the first
// time a video is opened, not when the game starts: most runs play no video,
// and loading them costs more than opening a window. A machine without them
// plays no video and says so in one line.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FullScreenVideo.h"

namespace engine {

// Opens a video file for the full-screen player (FullScreenVideo::UseDecoder).
// The whole file is read at once, its sound track decoded into a clip; files
// larger than kMaxVideoBytes are refused.
std::unique_ptr<VideoStream> OpenFfmpegVideo(const std::string& path, std::string& error);

// Pictures are decoded on the calling thread only.
inline constexpr long long kMaxVideoBytes = 64ll << 20;

// Whether the libraries could be loaded; `error` says why not.
bool FfmpegAvailable(std::string& error);

// A video to write: its size and rate, each picture drawn when it is asked
// for (RGBA, rows top to bottom), and its sound.
struct VideoRecipe {
    int width = 0, height = 0;
    int framesPerSecond = 30;
    int frames = 0;
    std::function<void(int index, std::vector<uint8_t>& rgba)> picture;
    AudioClipPtr sound;  // its first channel, cut or padded to the pictures; none: silence
    int quantiser = 4;   // picture quality, 2 (finest) to 31
};

// Writes an MP4 file: MPEG-4 pictures at a fixed quantiser with a key
// picture every second, AAC sound in stereo at 44.1 kHz, the index at the
// front (so a file cut short still says how long it should be). The same
// recipe gives the same bytes. The file is written beside `path` and renamed
// into place; false, with `error`, leaves nothing behind.
bool WriteMp4Video(const std::string& path, const VideoRecipe& recipe, std::string& error);

}  // namespace engine
