#pragma once
// The play screen's pictures, painted in code with anti-aliased distance
// shapes: panel backgrounds, round buttons and their icons, the clock dial,
// the chair and clock icons, and the hairstyle thumbnails. Each sprite is
// made once per run and shared.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace salon::content {

// A rounded rectangle of the given size in canvas units (painted at twice
// that resolution so it stays crisp on large screens), with an optional
// outline. Cached by its parameters.
engine::SpritePtr RoundedRectSprite(int width, int height, int radius, engine::Color fill,
                                    engine::Color outline = engine::Color::clear(), int outlineWidth = 0);
// A filled disc and a ring (for the joystick, the hold ring, the dial).
engine::SpritePtr DiscSprite(engine::Color fill);
engine::SpritePtr RingSprite(engine::Color color, float thickness);

enum class Icon {
    Pause,
    Play,
    SoundOn,
    SoundOff,
    Hand,
    Drop,
    Convert,
    Walk,
    SwitchHand,
    ChairVacant,
    ChairWaiting,
    Clock,
    Check,
    Restart,
    Home,
    Next,
    Video,
    Star,
    Coin,
    ArrowLeft,
    ArrowRight,
    Scissors,
    // the menus
    Gear,
    Lock,
    Power,
    More,
    Bag,
    Globe,
    Camera,
    Pot,
    Gift,
};
// A white-on-transparent icon, 128 pixels square; tint it with the image colour.
engine::SpritePtr IconSprite(Icon icon);

// A portrait of a hairstyle for the task thumbnails: a face with the cut in
// the style's colour and shape. `style` is any index; styles repeat in a
// set of looks.
engine::SpritePtr HairStyleSprite(int style);

// The game's own icon, for the desktop and the window: a customer's portrait
// with the scissors on a badge, painted at `pixels` square (not cached).
std::shared_ptr<engine::Texture> AppIconTexture(int pixels);

}  // namespace salon::content
