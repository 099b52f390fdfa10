/*
 * Builds the play screen's UI pieces in code, from a scaled canvas up to whole buttons and pop-up
 * cards. The helpers stack: Node makes a placed object, Picture and Label put an image or text on
 * it, Card feeds Picture a rounded sprite, and the buttons and ModalCard combine those. Sizes and
 * positions are in canvas units, and a child's position is relative to its parent. Nothing is kept
 * here between calls; callers hold the returned pointers. KeepBelowTopBanner works on a tree that
 * is already built, so it has to run after the controls are in place.
 */
#include "content/screen/Widgets.h"

#include "content/screen/GameScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIFactory.h"
#include "src/frontend/BannerClearance.h"

namespace salon::content {

using engine::Button;
using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::Vec2;

RectTransform* Rt(GameObject* o) { return o->GetComponent<RectTransform>(); }

engine::Canvas* ScreenCanvas(Engine& e, const std::string& name, int sortingOrder) {
    engine::Canvas* c = engine::CreateCanvas(e, name, sortingOrder);
    auto* scaler = c->gameObject().AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {kReferenceWidth, kReferenceHeight};
    scaler->matchWidthOrHeight = 0.5f;
    return c;
}

// The pivot is set to the same point as the anchor, so `pos` runs from that point of the parent to
// the same point of the element. ModalCard's title, at kTop with {0, -22}, thus hangs its top edge
// 22 units below the card's top.
GameObject* Node(Engine& e, const std::string& name, Transform* parent, Vec2 size, Vec2 pos, Vec2 anchor) {
    GameObject* o = engine::CreateUIObject(e, name, parent, size, pos);
    RectTransform* rt = Rt(o);
    rt->SetAnchors(anchor, anchor);
    rt->pivot = anchor;
    return o;
}

Image* Picture(Engine& e, const std::string& name, Transform* parent, Vec2 size, Vec2 pos, Vec2 anchor,
               engine::SpritePtr sprite, Color color) {
    GameObject* o = Node(e, name, parent, size, pos, anchor);
    Image* img = o->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    return img;
}

Image* Card(Engine& e, const std::string& name, Transform* parent, Vec2 size, Vec2 pos, Vec2 anchor, Color fill,
            int radius, Color outline, int outlineWidth) {
    // The fill is painted into the sprite, so each new size, radius or colour makes another cached
    // sprite. Fractions of a unit are dropped for the painting only; the element keeps its exact
    // size.
    return Picture(
        e, name, parent, size, pos, anchor,
        RoundedRectSprite(static_cast<int>(size.x), static_cast<int>(size.y), radius, fill, outline, outlineWidth));
}

Text* Label(Engine& e, const std::string& name, Transform* parent, const std::string& s, Vec2 size, Vec2 pos,
            Vec2 anchor, int fontSize, Color color, TextAnchor align, bool bold) {
    GameObject* o = Node(e, name, parent, size, pos, anchor);
    Text* t = o->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    t->fontStyle = bold ? Text::FontStyle::Bold : Text::FontStyle::Normal;
    // Text takes no raycasts, so a press on a button's label reaches the button under it.
    t->raycastTarget = false;
    return t;
}

Text* Outlined(Text* t, Color rim, float width) {
    t->outlineColor = rim;
    t->outlineWidth = width;
    return t;
}

Button* MakeButton(Engine& e, const std::string& name, Transform* parent, Vec2 size, Vec2 pos, Vec2 anchor, Color fill,
                   const std::string& label, int fontSize, const engine::SpritePtr& icon) {
    // The corner radius follows the shorter side: a 300 by 80 button gets 24.
    Image* bg = Card(e, name, parent, size, pos, anchor, fill, static_cast<int>(std::min(size.x, size.y) * 0.3f));
    Button* b = bg->gameObject().AddComponent<Button>();
    b->targetGraphic = engine::Ref<engine::Graphic>(bg);
    Transform* t = &bg->gameObject().transform();
    float textLeft = 0;
    if (icon) {
        const float s = std::min(size.x, size.y) * 0.62f;
        // A lone icon is centred; beside a label it sits 14 units in from the left edge. On a 300
        // by 80 button the icon is 49.6 wide and centred at -111.2, and the label, 224.4 wide and
        // centred at 29.8, starts 4 units after it and ends 8 short of the right edge.
        const float x = label.empty() ? 0.0f : -size.x * 0.5f + s * 0.5f + 14;
        Image* img = Picture(e, name + "Icon", t, {s, s}, {x, 0}, kCentre, icon);
        img->raycastTarget = false;
        if (!label.empty()) textLeft = s + 10;
    }
    if (!label.empty()) {
        // One line, shrunk to fit rather than wrapped, with a rim of the
        // button's own colour darkened so white reads on gold as on teal.
        Text* text = Label(e, name + "Label", t, label, {size.x - textLeft - 16, size.y}, {textLeft * 0.5f, 0}, kCentre,
                           fontSize, Color::white(), TextAnchor::MiddleCenter, true);
        text->wrap = false;
        text->bestFit = true;
        text->maxSize = fontSize;
        // Text may shrink to two thirds of the asked size but not under 12: 30 can go down to 20,
        // while 15 stops at 12 rather than 10.
        text->minSize = std::max(12, fontSize * 2 / 3);
        Outlined(text, {fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f, 0.9f}, 1.5f);
    }
    return b;
}

Button* RoundButton(Engine& e, const std::string& name, Transform* parent, float diameter, Vec2 pos, Vec2 anchor,
                    Icon icon, Color disc, Image** iconOut) {
    // One white disc is shared by round buttons of every colour and tinted through the image,
    // unlike Card, which paints its colour in.
    Image* bg = Picture(e, name, parent, {diameter, diameter}, pos, anchor, DiscSprite(Color::white()), disc);
    Button* b = bg->gameObject().AddComponent<Button>();
    b->targetGraphic = engine::Ref<engine::Graphic>(bg);
    Image* img = Picture(e, name + "Icon", &bg->gameObject().transform(), {diameter * 0.58f, diameter * 0.58f}, {0, 0},
                         kCentre, IconSprite(icon));
    img->raycastTarget = false;
    // Optional: a caller that wants to change the icon later passes a pointer here, others pass
    // null.
    if (iconOut) *iconOut = img;
    return b;
}

// Returns the full-screen dim, which is what a caller switches on and off; `cardOut` receives the
// card inside it, where the contents go. Unlike RoundButton's `iconOut`, `cardOut` is written
// unconditionally and must not be null.
GameObject* ModalCard(Engine& e, const std::string& name, Transform* parent, Vec2 cardSize, const std::string& title,
                      Transform** cardOut) {
    Image* dim = Picture(e, name, parent, {0, 0}, {0, 0}, kCentre, nullptr, kDim);
    // The zero size given above is only a placeholder, since stretching makes the dim fill its
    // parent.
    Rt(&dim->gameObject())->Stretch();
    Image* card =
        Card(e, name + "Card", &dim->gameObject().transform(), cardSize, {0, 0}, kCentre, kCard, 36, kCardEdge, 6);
    // The card keeps clear of the ad banners while they show.
    card->gameObject().AddComponent<BannerClearance>()->keep = BannerClearance::Keep::BesideBanners;
    Transform* c = &card->gameObject().transform();
    if (!title.empty())
        Label(e, name + "Title", c, title, {cardSize.x - 40, 70}, {0, -22}, kTop, 44, kInk, TextAnchor::MiddleCenter,
              true);
    *cardOut = c;
    // Starts hidden, so the caller must activate the returned object to show the card.
    dim->gameObject().SetActive(false);
    return &dim->gameObject();
}

// Adds a new tween on every call, so call it once per object. `from` and `to` are handed over as
// they are, not as offsets from where the object stands.
engine::TweenPosition* SlideIn(GameObject* o, engine::Vec3 from, engine::Vec3 to, float seconds, float delay) {
    auto* t = o->AddComponent<engine::TweenPosition>();
    t->from = from;
    t->to = to;
    t->duration = seconds;
    t->delay = delay;
    t->method = engine::Tween::Method::EaseOut;
    return t;
}

// Visits only the children present at the time of the call. A child pinned to one height gets the
// clearance itself, and its own children are left alone because they move with it. Only vertical
// anchors count, so a bar stretched just sideways is treated as pinned.
void KeepBelowTopBanner(Transform* root) {
    for (int i = 0; i < root->childCount(); ++i) {
        GameObject& o = root->GetChild(i)->gameObject();
        const RectTransform* rt = o.GetComponent<RectTransform>();
        if (!rt) continue;
        // A stretched group of controls (the walking or the barber panel)
        // has its own to place; a stretched picture (a modal's dim) covers
        // the screen anyway.
        if (rt->anchorMin.y != rt->anchorMax.y) {
            if (!o.GetComponent<engine::Graphic>()) KeepBelowTopBanner(&o.transform());
            continue;
        }
        // A clearance already there is kept with its own `keep` setting, which also makes a second
        // pass over the same tree harmless.
        if (!o.GetComponent<BannerClearance>()) o.AddComponent<BannerClearance>();
    }
}

}  // namespace salon::content
