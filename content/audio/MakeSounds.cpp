// make_sounds FILE: makes the game's sounds and writes them as a sound bank,
// once per build; the game carries the bank (BakedSounds.cpp). The file is
// written beside its place and moved there whole, so a build that stops
// half-way leaves no half bank behind.
#include <cstdio>
#include <string>

#include "content/audio/GameAudio.h"
#include "content/audio/SoundBank.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds FILE\n");
        return 2;
    }
    const std::string path = argv[1], part = path + ".part";
    const std::string bank = salon::content::WriteSoundBank(salon::content::GameAudio::Make().clips());
    std::FILE* f = std::fopen(part.c_str(), "wb");
    bool ok = f && std::fwrite(bank.data(), 1, bank.size(), f) == bank.size();
    if (f) ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(part.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::perror(("make_sounds: cannot write " + path).c_str());
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}
