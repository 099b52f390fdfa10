// The game's sounds as the build made them (GameSounds.bank, written by
// make_sounds), carried in the program's read-only data so that loading
// the salon reads them instead of synthesising seconds of music.
#include <string>
#include <vector>

#include "content/audio/GameAudio.h"
#include "content/audio/SoundBank.h"
#include "engine/core/Log.h"

#ifndef SALON_SOUND_BANK
#error "SALON_SOUND_BANK names the bank file the build made"
#endif

__asm__(
    ".pushsection .rodata\n"
    ".balign 16\n"
    ".globl salon_sound_bank\n"
    ".hidden salon_sound_bank\n"
    "salon_sound_bank:\n"
    ".incbin \"" SALON_SOUND_BANK
    "\"\n"
    ".globl salon_sound_bank_end\n"
    ".hidden salon_sound_bank_end\n"
    "salon_sound_bank_end:\n"
    ".popsection\n");

extern "C" const unsigned char salon_sound_bank[];
extern "C" const unsigned char salon_sound_bank_end[];

namespace salon::content {

namespace {

GameAudio Load() {
    std::vector<engine::AudioClipPtr> clips;
    std::string error;
    GameAudio audio;
    const size_t size = static_cast<size_t>(salon_sound_bank_end - salon_sound_bank);
    if (!ReadSoundBank(salon_sound_bank, size, clips, error)) {
        engine::Log::Error("the sounds made with the game cannot be read (" + error + "); making them now");
    } else if (!GameAudio::FromClips(clips, audio)) {
        engine::Log::Error("the sounds made with the game are " + std::to_string(clips.size()) +
                           " clips, not the game's set; making them now");
    } else {
        return audio;
    }
    return GameAudio::Make();
}

}  // namespace

const GameAudio& GameAudio::Get() {
    static const GameAudio audio = Load();
    return audio;
}

}  // namespace salon::content
