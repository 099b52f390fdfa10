#pragma once
// The parts the menu screens are made of, on top of the shared widgets: the
// plum backdrop with its barber stripes, the game's title, a loading panel
// with its bar, and a drop-down sized for a thumb.

#include <string>
#include <vector>

#include "content/screen/Widgets.h"

namespace engine {
class Button;
class Dropdown;
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace salon::content {

// A full-screen backdrop under everything else of the screen.
engine::Image* Backdrop(engine::Engine& e, engine::Transform* root);

// The game's name, big, with its line under it; its object is returned so
// a screen can slide it in.
engine::GameObject* Title(engine::Engine& e, engine::Transform* root, engine::Vec2 pos, float scale = 1.0f);

// A full-screen loading panel (hidden) with a line of text and, when
// `barOut` is given, a bar that fills from the left.
engine::GameObject* LoadingPanel(engine::Engine& e, const std::string& name, engine::Transform* parent,
                                 const std::string& text, const std::string& barName = {},
                                 engine::Image** barOut = nullptr);

// A drop-down with its caption and arrow, its list items sized for a thumb.
engine::Dropdown* MakeDropdown(engine::Engine& e, const std::string& name, engine::Transform* parent, engine::Vec2 size,
                               engine::Vec2 pos, engine::Vec2 anchor, const std::vector<std::string>& options);

// A game controller's way through the menu: a frame it moves between the
// buttons, `first` framed first (else the last of `firsts` that can be); B
// taps `back` (either may be null).
void AddPadMenu(engine::Engine& e, engine::Transform* root, engine::Button* first, engine::Button* back,
                const std::vector<engine::Button*>& firsts = {});

}  // namespace salon::content
