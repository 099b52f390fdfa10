#pragma once
// Generated sounds of the customers and the hair tools: nothing is recorded,
// every clip is made from tones and noise so the game ships no audio files.

#include <vector>

#include "engine/audio/AudioClip.h"

namespace salon::content {

// Cheeky giggles that go with a naughty smile or wink.
std::vector<engine::AudioClipPtr> MakeNaughtySounds();
// Contented hums and sighs of a customer who likes the haircut.
std::vector<engine::AudioClipPtr> MakeEnjoySounds();
// Short yelps for a pulled hair.
std::vector<engine::AudioClipPtr> MakePainSounds();
// The snip of the scissors' blades (one cut; the tool replays it while cutting).
engine::AudioClipPtr MakeScissorSnip();
// The trimmer's motor hum, made to loop without a click.
engine::AudioClipPtr MakeTrimmerBuzz();

}  // namespace salon::content
