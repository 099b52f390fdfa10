#pragma once
// The gameplay scene's own sounds: the customer bell, the button click, the
// clock's alert and alarm, the level jingles and the background music. All of
// them are synthesised at start; nothing is recorded, so the game ships no
// audio files.

#include "engine/audio/AudioClip.h"

namespace salon::content {

struct GameAudio {
    engine::AudioClipPtr bell;           // a new customer waits; toaster messages with a bell
    engine::AudioClipPtr buttonClick;    // every button of the play screen
    engine::AudioClipPtr clockAlert;     // ticking that loops in the clock's final stretch
    engine::AudioClipPtr clockAlarm;     // the ringing alarm when the time is up
    engine::AudioClipPtr levelComplete;  // the fanfare of a finished level
    engine::AudioClipPtr levelFail;      // the falling phrase of a failed customer or level
    engine::AudioClipPtr music;          // the salon's looping background tune

    // Made once per run and shared: the clips are immutable, and making the
    // music is the costly part of loading the scene.
    static const GameAudio& Get();
    // A fresh set, for tests that look at what the generators make.
    static GameAudio Make();
};

}  // namespace salon::content
