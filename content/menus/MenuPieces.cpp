/*
 * Builds the larger pieces that the menu screens share: the painted backdrop, the game's title,
 * the loading panel, the dropdown and the frame that marks a button for pad players. Each is put
 * together from the small makers Node, Picture, Card and Label under a parent the caller gives.
 * Most hand back a pointer, so the scene can animate the piece or store it in its own script. The
 * backdrop's sprite is painted once and shared, while the other pieces are made anew on each call.
 * The loading panel and the pad frame are left inactive for other code to show.
 */
#include "content/menus/MenuPieces.h"

#include <cmath>

#include "content/PadMenu.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace salon::content {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::Vec2;

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Painted small and stretched: a soft gradient needs few pixels, and the
// filtering smooths it on any screen.
engine::SpritePtr BackdropSprite() {
    // A static local: the lambda paints the texture on the first call, and later calls return the
    // same sprite.
    static const engine::SpritePtr sprite = [] {
        const int w = 320, h = 180;
        auto tex = std::make_shared<engine::Texture>(w, h);
        tex->name = "MenuBackdrop";
        const Color top{0.36f, 0.19f, 0.38f, 1}, bottom{0.12f, 0.06f, 0.15f, 1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Dividing by h - 1 makes the last row exactly 1, so the top row gets the full top
                // colour before shading.
                const float v = static_cast<float>(y) / (h - 1);  // 0 at the bottom
                const float dx = (static_cast<float>(x) - w * 0.5f) / (w * 0.6f);
                const float dy = (static_cast<float>(y) - h * 0.6f) / (h * 0.8f);
                // The glow is 1 at pixel (160, 108), a little above the middle, and fades with
                // distance. At the corner (0, 0), dx is -0.83 and dy is -0.75, a length of about
                // 1.12, which the clamp turns into a glow of 0.
                const float glow = 1 - Clamp01(std::sqrt(dx * dx + dy * dy));
                // A barber's pole: faint diagonal stripes.
                const float stripe = 0.02f * std::sin((static_cast<float>(x) + static_cast<float>(y)) * 0.35f);
                // The factor stays between about 0.83 and 1.17. The brightest channel, 0.38, then
                // reaches only about 0.44, so the colours need no clamping of their own.
                const float k = 0.85f + 0.3f * glow + stripe;
                tex->SetPixel(x, y,
                              {(bottom.r + (top.r - bottom.r) * v) * k, (bottom.g + (top.g - bottom.g) * v) * k,
                               (bottom.b + (top.b - bottom.b) * v) * k, 1});
            }
        auto s = engine::Sprite::Create(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)});
        s->name = "MenuBackdrop";
        return s;
    }();
    return sprite;
}

}  // namespace

Image* Backdrop(Engine& e, Transform* root) {
    // The zero size is only a placeholder until Stretch lays the image over its parent.
    Image* img = Picture(e, "Backdrop", root, {0, 0}, {0, 0}, kCentre, BackdropSprite());
    Rt(&img->gameObject())->Stretch();
    img->raycastTarget = false;
    return img;
}

// Every size and offset is multiplied by `scale`, so the title keeps its proportions. Font sizes
// are cut to whole numbers: a scale of 0.7 turns 104 into 72. All parts hang under the returned
// node, so moving it moves the whole title.
GameObject* Title(Engine& e, Transform* root, Vec2 pos, float scale) {
    GameObject* t = Node(e, "Title", root, {640 * scale, 170 * scale}, pos, kTop);
    Transform* p = &t->transform();
    Picture(e, "TitleScissors", p, {74 * scale, 74 * scale}, {-250 * scale, 20 * scale}, kCentre,
            IconSprite(Icon::Scissors), kGold)
        ->raycastTarget = false;
    // Made before the text so that it lies behind it, 4 to the right and 4 down at scale 1.
    Label(e, "TitleShadow", p, "SALON", {520 * scale, 120 * scale}, {4 * scale, 16 * scale}, kCentre,
          static_cast<int>(104 * scale), {0.05f, 0.02f, 0.06f, 0.5f}, TextAnchor::MiddleCenter, true);
    Label(e, "TitleText", p, "SALON", {520 * scale, 120 * scale}, {0, 20 * scale}, kCentre,
          static_cast<int>(104 * scale), {0.99f, 0.94f, 0.86f, 1}, TextAnchor::MiddleCenter, true);
    Label(e, "TitleLine", p, "THE BARBER SHOP", {520 * scale, 40 * scale}, {0, -52 * scale}, kCentre,
          static_cast<int>(28 * scale), kGold, TextAnchor::MiddleCenter, true);
    return t;
}

GameObject* LoadingPanel(Engine& e, const std::string& name, Transform* parent, const std::string& text,
                         const std::string& barName, Image** barOut) {
    Image* panel = Picture(e, name, parent, {0, 0}, {0, 0}, kCentre, nullptr, {0.10f, 0.05f, 0.12f, 0.96f});
    Rt(&panel->gameObject())->Stretch();
    Transform* p = &panel->gameObject().transform();
    Picture(e, name + "Scissors", p, {96, 96}, {0, 110}, kCentre, IconSprite(Icon::Scissors), kGold)->raycastTarget =
        false;
    Label(e, name + "Text", p, text, {700, 70}, {0, 20}, kCentre, 44, Color::white(), TextAnchor::MiddleCenter, true);
    // Hidden before the bar is considered, so both returns below give an inactive panel.
    panel->gameObject().SetActive(false);
    // Without a place to put the bar, no track is made and barName goes unused.
    if (!barOut) return &panel->gameObject();
    Image* track = Card(e, name + "Track", p, {560, 40}, {0, -60}, kCentre, kGlass, 20, {1, 1, 1, 0.35f}, 3);
    track->raycastTarget = false;
    Image* bar = Card(e, barName, &track->gameObject().transform(), {544, 26}, {0, 0}, kCentre, kGold, 13);
    // The bar is 544 by 26 inside a track of 560 by 40, which leaves a rim of 8 at the sides and 7
    // above and below. It starts empty and fills from the left as the caller raises the fill
    // amount through barOut.
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillOrigin = Image::kOriginLeft;
    bar->SetFillAmount(0);
    bar->raycastTarget = false;
    *barOut = bar;
    return &panel->gameObject();
}

engine::Dropdown* MakeDropdown(Engine& e, const std::string& name, Transform* parent, Vec2 size, Vec2 pos, Vec2 anchor,
                               const std::vector<std::string>& options) {
    Image* bg = Card(e, name, parent, size, pos, anchor, Color::white(), 18, kCardEdge, 3);
    auto* dd = bg->gameObject().AddComponent<engine::Dropdown>();
    dd->targetGraphic = engine::Ref<engine::Graphic>(bg);
    Transform* t = &bg->gameObject().transform();
    // Narrower than the card and shifted left to leave room for the arrow. On a card 280 wide the
    // caption spans -127 to 83 and the arrow 97 to 123, so long options do not run under it.
    Text* caption = Label(e, name + "Caption", t, "", {size.x - 70, size.y}, {-22, 0}, kCentre, 26, kInk,
                          TextAnchor::MiddleLeft, true);
    Image* arrow =
        Picture(e, name + "Arrow", t, {26, 26}, {size.x * 0.5f - 30, 0}, kCentre, IconSprite(Icon::ArrowRight), kInk);
    arrow->raycastTarget = false;
    // The icon set's right arrow, turned a quarter to point down.
    arrow->gameObject().transform().SetLocalEulerAngles({0, 0, -90});
    dd->captionText = engine::Ref<Text>(caption);
    dd->options = options;
    // Rows a thumb can hit, in the card's colours.
    dd->itemHeight = size.y;
    dd->itemFontSize = 26;
    dd->listColor = kCard;
    dd->itemTextColor = kInk;
    dd->selectedItemColor = {0.93f, 0.82f, 0.72f, 1};
    // Comes after the options and the caption are in place, so the first option can be shown.
    // Being the silent setter, it does not call onValueChanged.
    dd->SetValueWithoutNotify(0);
    return dd;
}

// `first` may be null when `firsts` offers the candidates, as the level selection does with its
// ten buttons.
void AddPadMenu(engine::Engine& e, engine::Transform* root, engine::Button* first, engine::Button* back,
                const std::vector<engine::Button*>& firsts) {
    auto* menu = e.CreateObject("PadMenu")->AddComponent<PadMenu>();
    for (engine::Button* b : firsts) menu->firsts.emplace_back(b);
    menu->first = engine::Ref<engine::Button>(first);
    menu->back = engine::Ref<engine::Button>(back);
    // Four gold bars around the framed button, leaving its face to be seen.
    engine::GameObject* frame = Node(e, "PadFrame", root, {100, 100}, {0, 0}, {0, 0});
    struct Bar {
        engine::Vec2 min, max, size;
    };
    const float w = 6;
    // Each bar is anchored along one edge of the frame. A size of 0 on the long axis means exactly
    // as long as that edge, so the bars follow when the frame is resized, while the other axis
    // stays 6 thick.
    for (const Bar& b : {Bar{{0, 1}, {1, 1}, {0, w}}, Bar{{0, 0}, {1, 0}, {0, w}}, Bar{{0, 0}, {0, 1}, {w, 0}},
                         Bar{{1, 0}, {1, 1}, {w, 0}}}) {
        engine::Image* bar = Picture(e, "PadFrameBar", &frame->transform(), b.size, {0, 0}, b.min, nullptr,
                                     {1.0f, 0.85f, 0.3f, 1.0f});
        bar->raycastTarget = false;
        auto* rt = bar->gameObject().GetComponent<engine::RectTransform>();
        rt->SetAnchors(b.min, b.max);
        // Where both anchors agree, the pivot moves onto that edge, so the bar grows inwards. The
        // top bar, with y anchors 1 and 1, gets the pivot (0.5, 1) and hangs down from the frame's
        // top.
        rt->pivot = {b.min.x == b.max.x ? b.min.x : 0.5f, b.min.y == b.max.y ? b.min.y : 0.5f};
        rt->anchoredPosition = {};
        // Position and size are written again because they are measured from the anchors and
        // pivot, which have just changed.
        rt->sizeDelta = b.size;
    }
    menu->frame = engine::Ref<engine::RectTransform>(frame->GetComponent<engine::RectTransform>());
    frame->SetActive(false);
}

}  // namespace salon::content
