#pragma once
// The pieces the game's screens are laid out from: the palette, anchors,
// and small builders for pictures, cards, labels and buttons on a canvas
// that scales from the 1280x720 reference. The play screen and the
// kitchen's screen are both made of these.

#include <string>

#include "content/screen/Sprites.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class TweenPosition;
}  // namespace engine

namespace salon::content {

// The screens' palette: warm cream cards on a plum dim, teal for going on,
// coral for stopping, gold for rewards.
inline constexpr engine::Color kCard{0.99f, 0.96f, 0.91f, 1};
inline constexpr engine::Color kCardEdge{0.85f, 0.55f, 0.45f, 1};
inline constexpr engine::Color kInk{0.22f, 0.16f, 0.20f, 1};
inline constexpr engine::Color kDim{0.10f, 0.06f, 0.12f, 0.72f};
inline constexpr engine::Color kTeal{0.16f, 0.62f, 0.58f, 1};
inline constexpr engine::Color kCoral{0.91f, 0.44f, 0.36f, 1};
inline constexpr engine::Color kGold{0.96f, 0.72f, 0.20f, 1};
inline constexpr engine::Color kPlum{0.33f, 0.20f, 0.36f, 0.92f};
inline constexpr engine::Color kGlass{0.08f, 0.06f, 0.10f, 0.45f};
// A darker glass for read-outs over the scene (progress, level), and the rim
// of light text over it.
inline constexpr engine::Color kSmoke{0.08f, 0.06f, 0.10f, 0.62f};
inline constexpr engine::Color kRim{0.10f, 0.06f, 0.12f, 0.85f};

inline constexpr engine::Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0},
    kCentre{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0};

engine::RectTransform* Rt(engine::GameObject* o);

// A root canvas that scales from the reference size, halfway between width
// and height, so a tall phone and a wide monitor both keep the corners'
// controls at a thumb's size.
engine::Canvas* ScreenCanvas(engine::Engine& e, const std::string& name, int sortingOrder);

// An element pinned to `anchor` of its parent, `pos` away from it.
engine::GameObject* Node(engine::Engine& e, const std::string& name, engine::Transform* parent, engine::Vec2 size,
                         engine::Vec2 pos, engine::Vec2 anchor);
engine::Image* Picture(engine::Engine& e, const std::string& name, engine::Transform* parent, engine::Vec2 size,
                       engine::Vec2 pos, engine::Vec2 anchor, engine::SpritePtr sprite,
                       engine::Color color = engine::Color::white());
engine::Image* Card(engine::Engine& e, const std::string& name, engine::Transform* parent, engine::Vec2 size,
                    engine::Vec2 pos, engine::Vec2 anchor, engine::Color fill, int radius = 24,
                    engine::Color outline = engine::Color::clear(), int outlineWidth = 0);
// Labels never catch touches: the button or pad under them does.
engine::Text* Label(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& s,
                    engine::Vec2 size, engine::Vec2 pos, engine::Vec2 anchor, int fontSize, engine::Color color = kInk,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = false);
// Gives a light text a dark rim so it reads over any part of the scene,
// the pale walls and the white floor tiles too.
engine::Text* Outlined(engine::Text* t, engine::Color rim = kRim, float width = 2.0f);
// A rounded button with a label, an icon, or both (icon on the left).
engine::Button* MakeButton(engine::Engine& e, const std::string& name, engine::Transform* parent, engine::Vec2 size,
                           engine::Vec2 pos, engine::Vec2 anchor, engine::Color fill, const std::string& label,
                           int fontSize = 28, const engine::SpritePtr& icon = nullptr);
// A round icon button on a soft dark disc, for the corners of a screen.
engine::Button* RoundButton(engine::Engine& e, const std::string& name, engine::Transform* parent, float diameter,
                            engine::Vec2 pos, engine::Vec2 anchor, Icon icon, engine::Color disc = kGlass,
                            engine::Image** iconOut = nullptr);

// A full-screen dim that takes every touch with a card in its middle and an
// optional title along the card's top. The dim's object is the panel
// (hidden); `cardOut` receives the card, the dim's first child.
engine::GameObject* ModalCard(engine::Engine& e, const std::string& name, engine::Transform* parent,
                              engine::Vec2 cardSize, const std::string& title, engine::Transform** cardOut);

// The elements of `root` (a screen canvas) make room for the top ad banner
// while one shows, as if the screen were that much shorter.
void KeepBelowTopBanner(engine::Transform* root);

// A position tween that eases an element from `from` to `to`.
engine::TweenPosition* SlideIn(engine::GameObject* o, engine::Vec3 from, engine::Vec3 to, float seconds,
                               float delay = 0);

}  // namespace salon::content
