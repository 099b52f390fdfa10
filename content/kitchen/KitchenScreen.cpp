/*
 * Lays out the kitchen's screen once and hands back pointers to the parts that other code shows,
 * hides or relabels. The walking controls, recipe card and messages go on first, in that order,
 * followed by the action buttons, each hand's knob and door buttons and the button back to the
 * salon. Action and hand buttons are built inactive, so a fresh screen shows none of them. The
 * recipe card keeps its lines and ticks in two lists that share one index.
 */
#include "content/kitchen/KitchenScreen.h"

#include <string>

#include "content/kitchen/KitchenControls.h"
#include "content/kitchen/RecipeCard.h"
#include "content/screen/Sprites.h"
#include "content/screen/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace salon::content {

using engine::Button;
using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

namespace {

// kGo marks a button that starts an action and kStop one that ends it; kHand is for the hands'
// buttons and the way back.
const Color kGo{0.16f, 0.62f, 0.58f, 0.95f};
const Color kStop{0.91f, 0.44f, 0.36f, 0.95f};
const Color kHand{0.33f, 0.20f, 0.36f, 0.92f};

// An action button of the right-hand column; the column places it.
Button* Action(Engine& e, Transform* root, const char* name, const char* label, bool stop) {
    // The same offset is used for each action button, so they lie on top of one another until the
    // column spreads them out. Starting inactive keeps that pile from showing.
    Button* b = MakeButton(e, name, root, {250, 70}, {-30, 0}, kBottomRight, stop ? kStop : kGo, label, 24);
    b->gameObject().SetActive(false);
    return b;
}

// Makes one hand's button, inactive at first. Pass labelOut only where the text has to change
// later; it is left untouched if no label child is found.
Button* HandButton(Engine& e, Transform* parent, const char* name, const char* label, Vec2 at, Vec2 anchor, bool left,
                   engine::Text** labelOut = nullptr) {
    Button* b = MakeButton(e, name, parent, {170, 62}, at, anchor, kHand, label, 24, IconSprite(Icon::Hand));
    // The icon is found by the button's name plus "Icon", so renaming that child leaves the left
    // hand unmirrored. A scale of -1 in x flips the one hand picture.
    if (left)
        if (Transform* icon = b->transform().Find(std::string(name) + "Icon")) icon->SetLocalScale({-1, 1, 1});
    if (labelOut)
        if (Transform* text = b->transform().Find(std::string(name) + "Label"))
            *labelOut = text->gameObject().GetComponent<engine::Text>();
    b->gameObject().SetActive(false);
    return b;
}

// The height follows the number of lines: 70 for the title and margins plus 30 a line, so five
// lines would give 220.
void BuildRecipeCard(Engine& e, Transform* root, KitchenScreen& s) {
    const int lines = RecipeCard::kLines;
    const float height = 70.0f + 30.0f * static_cast<float>(lines);
    engine::Image* card = Card(e, KitchenControls::RecipeCard, root, {370, height}, {20, -20}, kTopLeft,
                               {0.99f, 0.96f, 0.91f, 0.94f}, 22, kCardEdge, 4);
    // The card is only for reading, so it must not catch presses meant for what lies beneath it.
    // Its boxes and ticks are set the same way.
    card->raycastTarget = false;
    s.recipeCard = &card->gameObject();
    Transform* c = &card->gameObject().transform();
    Label(e, "RecipeTitle", c, RecipeCard::kTitle, {350, 40}, {0, -12}, kTop, 24, kInk,
          engine::TextAnchor::MiddleCenter, true);
    for (int i = 0; i < lines; ++i) {
        // Rows step down 30 from -58, so the third line (i = 2) sits at -118.
        const float y = -58.0f - 30.0f * static_cast<float>(i);
        Picture(e, "RecipeBox", c, {20, 20}, {16, y}, kTopLeft, RoundedRectSprite(20, 20, 5, Color::clear(), kInk, 2))
            ->raycastTarget = false;
        // The tick is 2 larger than its 20 wide box and shifted by 1 each way, so it covers the
        // box evenly. It stays hidden until its line is done.
        engine::Image* tick = Picture(e, "RecipeTick", c, {22, 22}, {15, y + 1}, kTopLeft, IconSprite(Icon::Check),
                                      {0.16f, 0.55f, 0.40f, 1});
        tick->raycastTarget = false;
        tick->gameObject().SetActive(false);
        s.recipeTicks.push_back(&tick->gameObject());
        s.recipeLines.push_back(Label(e, "RecipeLine", c, RecipeCard::LineText(i), {315, 28}, {46, y + 3}, kTopLeft, 19,
                                      kInk, engine::TextAnchor::MiddleLeft));
    }
}

}  // namespace

KitchenScreen BuildKitchenScreen(Engine& e) {
    KitchenScreen s;
    // g refers to the GameScreen inside s, so whatever the shared builders fill in is already part
    // of the result.
    GameScreen& g = s.play;
    g.canvas = ScreenCanvas(e, "KitchenCanvas", 1);
    Transform* root = &g.canvas->gameObject().transform();
    BuildWalkingControls(e, root, g);
    // The card under the messages, so a toast is read over it.
    BuildRecipeCard(e, root, s);
    BuildMessages(e, root, g);
    // The salon's controls have no work in the kitchen.
    for (engine::Component* unused : {static_cast<engine::Component*>(g.convert),
                                       static_cast<engine::Component*>(g.holdRingRight)})
        if (unused) unused->gameObject().SetActive(false);
    // pressAndHold is itself a game object, not a component, so it can't go through the loop
    // above.
    if (g.pressAndHold) g.pressAndHold->SetActive(false);

    using K = KitchenControls;
    // An action that lasts has a second button to end it, such as chop and endChop, while crackEgg
    // and slice have none.
    s.crackEgg = Action(e, root, K::CrackEgg, "Crack Egg", false);
    s.chop = Action(e, root, K::Chop, "Chop", false);
    s.slice = Action(e, root, K::Slice, "Slice", false);
    s.endChop = Action(e, root, K::EndChop, "Done Chopping", true);
    s.pour = Action(e, root, K::Pour, "Pour", false);
    s.endPour = Action(e, root, K::EndPour, "Stop Pouring", true);
    s.scoop = Action(e, root, K::Scoop, "Scoop", false);
    s.endScoop = Action(e, root, K::EndScoop, "Hand Back", true);
    s.squeeze = Action(e, root, K::Squeeze, "Squeeze", false);
    s.endSqueeze = Action(e, root, K::EndSqueeze, "Stop Squeezing", true);
    s.sauce = Action(e, root, K::Sauce, "Sauce Plate", false);
    s.endSauce = Action(e, root, K::EndSauce, "Stop Saucing", true);
    s.spread = Action(e, root, K::Spread, "Sprinkle", false);
    s.endSpread = Action(e, root, K::EndSpread, "Stop Sprinkling", true);
    s.beat = Action(e, root, K::Beat, "Beat", false);
    s.stopBeater = Action(e, root, K::StopBeater, "Stop Beater", true);

    // Each hand's own buttons sit with the walking controls: the right
    // hand's over its pick buttons, the left hand's beside the joystick,
    // over the dialogue bar, where the recipe card above leaves room on
    // wide phones too. A pointer aims at a knob or at a door, never both,
    // so each hand's two share a place.
    Transform* walk = &g.fpsControllerPanel->transform();
    // These hang from the walking panel, so they vanish along with it. The panel must therefore
    // exist by now. Only the door buttons give back their label, since "Open" is just the text
    // they start with.
    s.rightKnob = HandButton(e, walk, K::RightKnob, "Knob", {-250, 175}, kBottomRight, false);
    s.rightDoor = HandButton(e, walk, K::RightDoor, "Open", {-250, 175}, kBottomRight, false, &s.rightDoorLabel);
    s.leftKnob = HandButton(e, walk, K::LeftKnob, "Knob", {300, 120}, kBottomLeft, true);
    s.leftDoor = HandButton(e, walk, K::LeftDoor, "Open", {300, 120}, kBottomLeft, true, &s.leftDoorLabel);

    // Unlike the buttons above, this one is left active and sits on the root, so the way out
    // doesn't depend on the walking panel.
    s.salon = MakeButton(e, K::BackToSalon, root, {200, 64}, {-24, -24}, kTopRight, kHand, "Salon", 26,
                         IconSprite(Icon::Home));
    return s;
}

}  // namespace salon::content
