#pragma once
// The studio's intro film, the video the splash plays: a pair of golden
// scissors swings open over a plum backdrop, snips shut with a sparkle, and
// the studio's name rises under it letter by letter before all fades to
// black. Every picture and the sound track are made here; the build encodes
// them into the video file the game ships (app/tools/MakeIntroVideo.cpp).

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace salon::content {

struct IntroFilm {
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr int kFramesPerSecond = 30;
    static constexpr int kFrames = 90;  // three seconds

    // Picture `index` (0 to kFrames - 1) as RGBA, rows top to bottom,
    // kWidth x kHeight. The same index always gives the same picture.
    static void DrawFrame(int index, std::vector<uint8_t>& rgba);

    // The sound track, as long as the pictures: a soft chord, the snip and a
    // chime as the name appears. Mono.
    static engine::AudioClipPtr SoundTrack();

    // The studio's name as the film writes it.
    static constexpr const char* kStudio = "VELVET LANE";
    static constexpr const char* kTagline = "GAMES";
};

}  // namespace salon::content
