#pragma once
// The kitchen's own sounds, synthesised at start like the salon's: the
// recipe card's jingle, the knife through a tomato, milk pouring, a lit
// burner's hiss and the buttons' click.

#include "engine/audio/AudioClip.h"

namespace salon::content {

struct KitchenSounds {
    engine::AudioClipPtr jingle;  // the recipe card is complete
    engine::AudioClipPtr chop;    // one cut through the food
    engine::AudioClipPtr pour;    // a jug pouring; loops
    engine::AudioClipPtr sizzle;  // a lit burner; loops
    engine::AudioClipPtr click;   // the kitchen screen's buttons

    // Made once per run and shared.
    static const KitchenSounds& Get();
};

}  // namespace salon::content
