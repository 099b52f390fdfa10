#pragma once
// The process-wide record that carries the chosen level, the coin balance and
// a few cross-screen flags from one scene to the next, plus the shared sound
// on/off operations. The record is static; the component only exists so a
// scene can refresh it from the stored preferences when it opens.

#include "engine/core/Component.h"

namespace salon {

class Global : public engine::Component {
public:
    static inline int Level = 0;
    static inline int compLevels = 0;
    static inline int Coin = 0;
    static inline bool soundOn = true;
    static inline bool cut = false;
    static inline bool timeUp = false;
    static inline int prevHairStyle = -1;
    static inline int QIndex = 0;
    static inline int RIndex = 0;

    // Mute / unmute every audio source of the scene, switched on or not. While
    // muted the game's master volume is down too, so a source that appears
    // later (a customer who arrives) stays silent until the sound is back on.
    static void SoundOff();
    static void SoundOn();
    // Flips the stored sound setting; an absent key counts as muted, so the
    // first flip turns sound on.
    static void VolumeONOFF();

    // Puts the record back to the values a fresh run starts with.
    static void ResetForTests();

    void Awake() override;
    void Start() override;

private:
    static void SetMuteOnAllSources(bool mute);
};

}  // namespace salon
