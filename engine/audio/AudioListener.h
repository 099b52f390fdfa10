#pragma once
// The ear of the whole game: one master volume and one pause for every sound.

namespace engine {

class AudioListener {
public:
    // 0 silences everything, 1 is full volume; values outside are clamped.
    static float volume();
    static void SetVolume(float volume);
    // While paused no voice advances or sounds.
    static bool pause();
    static void SetPause(bool pause);
};

}  // namespace engine
