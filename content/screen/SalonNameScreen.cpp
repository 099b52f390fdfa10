/*
 * Builds two groups of controls and hands back pointers to the pieces that other code drives. Both
 * builders create their objects under the given parent, style them, and wire up what needs no game
 * logic: the field to its text, prompt and box, and a refused key to the hint's flash. Saving a
 * name, filling in the balance and answering the buttons are left to whoever receives the structs.
 * The dialog comes back inactive, with its card waiting at the start of its slide.
 */
#include "content/screen/SalonNameScreen.h"

#include <algorithm>

#include "content/screen/ControlNames.h"
#include "content/screen/RefusalHint.h"
#include "content/screen/Sprites.h"
#include "content/screen/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "src/frontend/BannerClearance.h"

namespace salon::content {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;

NameDialog BuildNameDialog(engine::Engine& e, Transform* root) {
    NameDialog d;
    // A clear sheet over the whole screen keeps the look pad and the
    // buttons from taking the touches meant for the dialog; the sign stays
    // in view above the card.
    Image* sheet = Picture(e, ControlNames::NameDialog, root, {0, 0}, {0, 0}, kCentre, nullptr, Color::clear());
    Rt(&sheet->gameObject())->Stretch();
    d.dialog = &sheet->gameObject();
    Transform* s = &sheet->gameObject().transform();
    Image* card = Card(e, "NameDialogCard", s, {780, 270}, {0, 24}, kBottom, kCard, 36, kCardEdge, 6);
    Transform* c = &card->gameObject().transform();
    Label(e, "NameDialogTitle", c, "Name Your Salon", {700, 56}, {0, -16}, kTop, 40, kInk, TextAnchor::MiddleCenter,
          true);
    // The field: a white box with the typed line, or a grey prompt while it is empty.
    Image* box = Card(e, ControlNames::NameField, c, {560, 74}, {-90, -84}, kTop, Color::white(), 18, kInk, 3);
    auto* field = box->gameObject().AddComponent<engine::InputField>();
    field->characterLimit = kSalonNameLimit;
    field->caretColor = kInk;
    field->caretWidth = 3;
    Text* typed = Label(e, "NameFieldText", &box->gameObject().transform(), "", {524, 64}, {0, 0}, kCentre, 34, kInk,
                        TextAnchor::MiddleLeft);
    // One line that shrinks to fit: the size may drop from 34 to 18 as the name grows, instead of
    // wrapping out of the box.
    typed->wrap = false;
    typed->bestFit = true;
    typed->minSize = 18;
    typed->maxSize = 34;
    Text* prompt = Label(e, "NameFieldPrompt", &box->gameObject().transform(), "Type a name", {524, 64}, {0, 0},
                         kCentre, 34, {0.55f, 0.50f, 0.52f, 1}, TextAnchor::MiddleLeft);
    field->textComponent = engine::Ref<Text>(typed);
    field->placeholder = engine::Ref<engine::Graphic>(prompt);
    field->targetGraphic = engine::Ref<engine::Graphic>(box);
    d.field = field;
    d.fieldText = typed;
    d.submit = MakeButton(e, ControlNames::NameSubmit, c, {170, 74}, {-24, -84}, kTopRight, kTeal, "Save", 32,
                          IconSprite(Icon::Check));
    // The field starts empty, so there is nothing to save yet; the code driving the dialog has to
    // enable this.
    d.submit->interactable = false;
    // The 24 here is plain text: change it together with kSalonNameLimit, which sets the field's
    // real limit.
    d.hint = Label(e, "NameDialogHint", c, "Up to 24 characters, on one line", {700, 40}, {0, 22}, kBottom, 26,
                   {0.45f, 0.38f, 0.42f, 1}, TextAnchor::MiddleCenter);
    auto* refusal = d.hint->gameObject().AddComponent<RefusalHint>();
    refusal->hint = engine::Ref<Text>(d.hint);
    // Taken from the label, so the hint fades back to the colour it was built with. After a flash
    // it stays fully coral for about a third of a second, while glow times 1.5 is at least 1, then
    // fades over the rest.
    refusal->calm = d.hint->color;
    refusal->alarm = kCoral;
    field->onRefused += engine::bind(refusal, &RefusalHint::Flash);
    // Up from below the bottom edge.
    auto* slide = card->gameObject().AddComponent<engine::TweenPosition>();
    // The card is 270 high, so 320 down hides it whole. The end point repeats the offset the card
    // was built with; change both together.
    slide->from = {0, -320, 0};
    slide->to = {0, 24, 0};
    slide->duration = 0.35f;
    slide->method = engine::Tween::Method::EaseOut;
    // Parks the card at the start of the slide, so it is not already at rest when the dialog is
    // first shown.
    card->gameObject().transform().SetLocalPosition(slide->from);
    d.slide = slide;
    d.dialog->SetActive(false);
    return d;
}

ShopStrip BuildShopStrip(engine::Engine& e, Transform* pausePanel) {
    ShopStrip s;
    // Along the bottom edge, below the pause card.
    Image* strip = Card(e, "ShopStrip", pausePanel, {900, 84}, {0, 8}, kBottom, kCard, 28, kCardEdge, 4);
    s.strip = &strip->gameObject();
    // It keeps clear of the rectangle the pause screen asks for.
    s.strip->AddComponent<BannerClearance>()->keep = BannerClearance::Keep::BesideBanners;
    Transform* t = &strip->gameObject().transform();
    Picture(e, "ShopCoinIcon", t, {52, 52}, {24, 0}, {0, 0.5f}, IconSprite(Icon::Coin), kGold)->raycastTarget = false;
    s.coins = Label(e, ControlNames::CoinBalance, t, "0", {180, 60}, {86, 0}, {0, 0.5f}, 32, kInk,
                    TextAnchor::MiddleLeft, true);
    // The two buttons share a node of their own, so hiding it removes both offers and leaves the
    // balance in view.
    GameObject* offers = Node(e, "ShopOffers", t, {600, 84}, {-10, 0}, {1, 0.5f});
    s.offers = offers;
    // Both buttons are 290 wide and hang from the same anchor, 300 apart, which leaves a gap of
    // 10.
    s.watchForCoins = MakeButton(e, ControlNames::WatchForCoins, &offers->transform(), {290, 66}, {-310, 0},
                                 {1, 0.5f}, kGold, "+1000 Coins", 26, IconSprite(Icon::Video));
    s.rename = MakeButton(e, ControlNames::RenameSalon, &offers->transform(), {290, 66}, {-10, 0}, {1, 0.5f}, kPlum,
                          "Rename Salon", 26, IconSprite(Icon::Video));
    return s;
}

}  // namespace salon::content
