#pragma once
// A sound bank: clips with their names, channels, rates and samples in one
// block of bytes, closed by a checksum. The game's own sounds are made once
// when the game is built and carried in the program as a bank; reading one
// checks every length against the block and the checksum over it, so a
// damaged or foreign block is refused with a reason, never half read.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace salon::content {

// The bank of these clips, in this order.
std::string WriteSoundBank(const std::vector<engine::AudioClipPtr>& clips);
// Closes a bank's bytes with the checksum over them (the writer's last step).
void SealSoundBank(std::string& bytes);

// The clips of a bank, in its order. False, with `error` saying why and
// `out` left empty, when the block is not a whole, undamaged bank.
bool ReadSoundBank(const unsigned char* data, size_t size, std::vector<engine::AudioClipPtr>& out, std::string& error);

}  // namespace salon::content
