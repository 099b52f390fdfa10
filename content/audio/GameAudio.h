#pragma once
// The gameplay scene's own sounds: the customer bell, the button click, the
// clock's alert and alarm, the level jingles and the background music. All of
// them are synthesised; nothing is recorded, so the game ships no audio
// files. They are made once, when the game is built (content/audio's
// make_sounds), and the program carries them as a sound bank.

#include <vector>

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

    // The set the game plays, read once per run from the bank made with the
    // program and shared: the clips are immutable. A bank that cannot be
    // read is logged and the set is made afresh.
    static const GameAudio& Get();
    // A fresh set from the generators (what the bank is made of).
    static GameAudio Make();

    // The clips in the order a bank keeps them.
    std::vector<engine::AudioClipPtr> clips() const;
    // The set from clips in that order; false when there are not as many.
    static bool FromClips(const std::vector<engine::AudioClipPtr>& clips, GameAudio& out);
};

}  // namespace salon::content
