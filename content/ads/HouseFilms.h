#pragma once
// The house videos the ad service plays: the studio's own promotions, each
// a few seconds of pictures and a jingle made here. The build encodes them
// into the video files the game ships (app/tools/MakeHouseVideos.cpp).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace salon::content {

struct HouseFilm {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;
    static constexpr int kFramesPerSecond = 24;

    enum class Kind { Kitchen, Coins };
    Kind kind;
    const char* file;  // the name it ships under
    float seconds;

    int frames() const { return static_cast<int>(seconds * kFramesPerSecond); }
    // Picture `index` as RGBA, rows top to bottom, kWidth x kHeight; the
    // same index always gives the same picture.
    void DrawFrame(int index, std::vector<uint8_t>& rgba) const;
    engine::AudioClipPtr SoundTrack() const;
};

// Every house video, in the order the service plays them.
const std::vector<HouseFilm>& HouseFilms();

}  // namespace salon::content
