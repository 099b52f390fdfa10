// make_intro_video OUT.mp4: encodes the studio's intro film (pictures and
// sound made by content/intro) into the MP4 file the splash plays. Run by the
// build; a failed run leaves no file behind.

#include <cstdio>
#include <string>

#include "content/intro/IntroFilm.h"
#include "engine/backend/FfmpegVideo.h"

int main(int argc, char** argv) {
    using salon::content::IntroFilm;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_intro_video OUT.mp4\n");
        return 2;
    }
    engine::VideoRecipe film;
    film.width = IntroFilm::kWidth;
    film.height = IntroFilm::kHeight;
    film.framesPerSecond = IntroFilm::kFramesPerSecond;
    film.frames = IntroFilm::kFrames;
    film.picture = [](int index, std::vector<uint8_t>& rgba) { IntroFilm::DrawFrame(index, rgba); };
    film.sound = IntroFilm::SoundTrack();
    std::string error;
    if (!engine::WriteMp4Video(argv[1], film, error)) {
        std::fprintf(stderr, "make_intro_video: %s was not made: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
