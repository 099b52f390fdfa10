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

// The look a haircut must leave on one customer: their own skin, eyes and
// brows, the colour their hair came in, and the outline of the cut. Painted
// fresh for each customer (their hair colour is drawn on arrival).
enum class PortraitCut { Crop, FlatTop, SidePart, Full };
struct PortraitLook {
    engine::Color skin{0.95f, 0.78f, 0.64f, 1};
    engine::Color eyes{0.15f, 0.12f, 0.12f, 1};
    engine::Color brows{0.2f, 0.14f, 0.1f, 1};
    engine::Color hair{0.22f, 0.13f, 0.07f, 1};
    PortraitCut cut = PortraitCut::Crop;
    bool beard = false;
};
// Painted at `pixels` square when first read: where frames are drawn, the
// customer's own head is drawn into its texture instead (see
// LivingCustomer), and the painting is made only if that fails.
engine::SpritePtr PortraitSprite(const PortraitLook& look, int pixels = 128);
// The backdrop behind a portrait of that cut.
engine::Color PortraitBackground(PortraitCut cut);
// The outline of what is left of a named hairstyle once it is cut.
PortraitCut PortraitCutOf(const std::string& styleName);

// The game's own icon, for the desktop and the window: a customer's portrait
// with the scissors on a badge, painted at `pixels` square (not cached).
std::shared_ptr<engine::Texture> AppIconTexture(int pixels);

}  // namespace salon::content
