// make_house_videos DIR: encodes the ad service's house videos (pictures and
// sound made by content/ads) into the MP4 files the game ships, in DIR. Run
// by the build; a failed run leaves no file of its own behind.

#include <cstdio>
#include <string>

#include "content/ads/HouseFilms.h"
#include "engine/backend/FfmpegVideo.h"

int main(int argc, char** argv) {
    using salon::content::HouseFilm;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_house_videos DIR\n");
        return 2;
    }
    for (const HouseFilm& f : salon::content::HouseFilms()) {
        engine::VideoRecipe film;
        film.width = HouseFilm::kWidth;
        film.height = HouseFilm::kHeight;
        film.framesPerSecond = HouseFilm::kFramesPerSecond;
        film.frames = f.frames();
        film.picture = [&f](int index, std::vector<uint8_t>& rgba) { f.DrawFrame(index, rgba); };
        film.sound = f.SoundTrack();
        film.quantiser = 6;
        const std::string path = std::string(argv[1]) + "/" + f.file;
        std::string error;
        if (!engine::WriteMp4Video(path, film, error)) {
            std::fprintf(stderr, "make_house_videos: %s was not made: %s\n", path.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
