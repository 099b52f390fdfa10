#pragma once
// The salon name and the coins on the play screen: the name dialog (a card
// that slides up from the bottom edge with a one-line field, a hint that
// lights up when a key is refused, and a button that saves the name), and a
// strip along the bottom of the pause screen with the coin balance and the
// rewarded offers of the shop (coins, a new name), shown while there is an
// ad service to play their videos.

#include "engine/core/Engine.h"

namespace engine {
class Button;
class InputField;
class Text;
class TweenPosition;
}  // namespace engine

namespace salon::content {

struct NameDialog {
    engine::GameObject* dialog = nullptr;  // full-screen: takes the touches meant for play
    engine::TweenPosition* slide = nullptr;
    engine::InputField* field = nullptr;
    engine::Text* fieldText = nullptr;
    engine::Text* hint = nullptr;
    engine::Button* submit = nullptr;
};

struct ShopStrip {
    engine::GameObject* strip = nullptr;
    engine::Text* coins = nullptr;    // the balance
    engine::Button* watchForCoins = nullptr;
    engine::Button* rename = nullptr;
    engine::GameObject* offers = nullptr;  // the two video buttons
};

// The longest salon name, in characters.
inline constexpr int kSalonNameLimit = 24;

NameDialog BuildNameDialog(engine::Engine& e, engine::Transform* root);
ShopStrip BuildShopStrip(engine::Engine& e, engine::Transform* pausePanel);

}  // namespace salon::content
