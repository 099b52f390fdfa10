#pragma once
// The house ad service as the game ships it: one canvas over every screen
// with the top strip, the medium rectangle, the interstitial, the video
// screen and the countdown panel, and the service that shows them. It is
// made once a run and kept across scene loads.

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace salon::content {

// Makes the service unless it exists already.
void EnsureHouseAds(engine::Engine& e);

// A small house card beside `panel` (a pause or results panel), shown with
// it while an ad service is there (HandleNativeAd). `onCard` puts it inside
// the panel's card (a strip along its foot) instead of beside it.
engine::GameObject* AddNativeCard(engine::Engine& e, engine::GameObject& panel, engine::GameObject* onCard = nullptr);

}  // namespace salon::content
