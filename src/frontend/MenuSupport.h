#pragma once
// Small steps the menu screens share.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Image;
class Tween;
}  // namespace engine

namespace salon {

// Plays a tween forward from its very start, whichever way it ran last.
void ReplayForward(engine::Tween& tween);

// Offers the ad service's rewarded interstitial with its standard reward;
// without a service there is nothing to offer.
void OfferRewardedInterstitial();

// The shared sound toggle of the menus: when sound is on, every source now
// playing is muted, else unmuted; the stored setting flips. True when sound
// is on afterwards, for the screen to show on its buttons.
bool FlipSound();

// Loads `scene` asynchronously and shows the load's progress in `bar` every
// frame until the switch.
engine::Sequence LoadWithBar(std::string scene, engine::Ref<engine::Image> bar);

}  // namespace salon
