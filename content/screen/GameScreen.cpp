/*
 * Builds the playing screen in code: a main canvas with the walking and barber controls, the
 * head-up display, messages, modal panels, results and first-time overlay, and a second canvas for
 * indicators. BuildGameScreen runs the builders in a fixed order on one root, and an element made
 * later lies over those made earlier, so the order of calls is the drawing order. The builders
 * pass on what they made through one GameScreen struct, by which the caller can show, hide and
 * fill the controls. Only layout, starting states and tweens are set here; no button is given an
 * action.
 */
#include "content/screen/GameScreen.h"

#include <string>

#include "content/screen/AimLabels.h"
#include "content/screen/ControlNames.h"
#include "content/screen/QuietBar.h"
#include "content/screen/Sprites.h"
#include "content/screen/UnderModals.h"
#include "content/screen/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIFactory.h"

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

namespace {

// How far below the top edge the toaster comes to rest: under the progress
// bar (26..72) and the Done button (80..158).
constexpr float kToastDrop = 166.0f;
// The dialogue bar's distance from the left and right edges.
constexpr float kBarLeftMargin = 300.0f;
// The left margin ends 10 units beyond the joystick, which reaches 60 + 230 = 290. The right one
// ends 10 beyond the left hand's pick button, which reaches 240 + 120 = 360 from the right edge.
// Adjust these when those controls move or grow.
constexpr float kBarRightMargin = 370.0f;

// Adds a scale tween that runs from normal size to `to` in x and y and leaves z at 1. The tween's
// enabled state is not touched, so a caller that wants it idle at first must switch it off, as is
// done for the chair icon.
engine::TweenScale* Pulse(GameObject* o, float to, float seconds, engine::Tween::Style style) {
    auto* t = o->AddComponent<engine::TweenScale>();
    t->from = engine::Vec3::one();
    t->to = engine::Vec3{to, to, 1};
    t->duration = seconds;
    t->style = style;
    t->method = engine::Tween::Method::EaseInOut;
    return t;
}

}  // namespace

// Fills in the walking part of `s`. The look pad is made first, so the buttons created after it
// lie over it and get their touches before it does. This panel is left active while the barber
// panel starts hidden, so the screen opens with the walking controls.
void BuildWalkingControls(Engine& e, Transform* root, GameScreen& s) {
    GameObject* panel = Node(e, "FPSControllerPanel", root, {0, 0}, {0, 0}, kCentre);
    Rt(panel)->Stretch();
    s.fpsControllerPanel = panel;
    Transform* p = &panel->transform();
    // The look pad covers the right part of the screen beneath the buttons;
    // it is an invisible graphic so it takes drags.
    Image* pad = Picture(e, "TouchPad", p, {0, 0}, {0, 0}, kCentre, nullptr, Color::clear());
    RectTransform* padRt = Rt(&pad->gameObject());
    // The anchors span 38% to 100% of the width and the full height, and a zero sizeDelta makes
    // the pad match them exactly. On a screen 1000 units wide it runs from 380 to 1000, leaving
    // the left side to the joystick.
    padRt->SetAnchors({0.38f, 0}, {1, 1});
    padRt->sizeDelta = {0, 0};
    s.touchPad = &pad->gameObject();
    // The joystick: a ring base with a knob, bottom left.
    Image* base =
        Picture(e, ControlNames::Joystick, p, {230, 230}, {60, 50}, kBottomLeft, DiscSprite(Color::white()), kGlass);
    s.joystick = &base->gameObject();
    // The base is the graphic that takes the touch. The rim and the knob are no raycast targets,
    // so a thumb landing on them still reaches the base.
    Picture(e, "JoystickRim", &base->gameObject().transform(), {230, 230}, {0, 0}, kCentre,
            RingSprite(Color::white(), 8), {1, 1, 1, 0.55f})
        ->raycastTarget = false;
    Image* knob = Picture(e, "JoystickKnob", &base->gameObject().transform(), {100, 100}, {0, 0}, kCentre,
                          DiscSprite(Color::white()), {1, 1, 1, 0.85f});
    knob->raycastTarget = false;
    s.joystickKnob = &knob->gameObject();
    // Pick buttons: the right hand's big one, the left hand's beside it.
    s.pickRight = RoundButton(e, ControlNames::PickRight, p, 150, {-60, 60}, kBottomRight, Icon::Hand,
                              {0.16f, 0.62f, 0.58f, 0.9f}, &s.pickRightIcon);
    // The right button covers 60 to 210 units from the right edge and this one 240 to 360, which
    // leaves 30 between them.
    s.pickLeft = RoundButton(e, ControlNames::PickLeft, p, 120, {-240, 40}, kBottomRight, Icon::Hand,
                             {0.16f, 0.62f, 0.58f, 0.9f}, &s.pickLeftIcon);
    // The left hand's icon is the right one mirrored.
    s.pickLeftIcon->gameObject().transform().SetLocalScale({-1, 1, 1});
    // A hold drives the right hand only, so only its button has a ring.
    {
        // The ring is 18 units larger than its button and so stands out by 9 on each side: 150
        // becomes 168. Reading the size from the button keeps the two in step when the button is
        // resized.
        const Vec2 size = Rt(&s.pickRight->gameObject())->sizeDelta + Vec2{18, 18};
        Image* r = Picture(e, ControlNames::HoldRing, &s.pickRight->gameObject().transform(), size, {0, 0}, kCentre,
                           RingSprite(Color::white(), 12), kGold);
        r->type = Image::Type::Filled;
        r->fillMethod = Image::FillMethod::Radial360;
        r->fillOrigin = Image::kOrigin360Top;
        // Starts empty, so nothing of the ring shows until a hold raises the amount towards 1 and
        // the gold runs round from the top.
        r->SetFillAmount(0);
        r->raycastTarget = false;
        s.holdRingRight = r;
    }
    // The press-and-hold hint pops up over the buttons on the right the first time
    // the pick button shows, and shrinks away again.
    Image* bubble = Card(e, ControlNames::PressAndHold, p, {250, 64}, {-60, 340}, kBottomRight, kPlum, 28);
    bubble->raycastTarget = false;
    Label(e, "PressAndHoldText", &bubble->gameObject().transform(), "Hold to pick up", {230, 56}, {0, 0}, kCentre, 26,
          Color::white(), TextAnchor::MiddleCenter, true);
    auto* pop = bubble->gameObject().AddComponent<engine::TweenScale>();
    pop->from = {0, 0, 1};
    pop->to = engine::Vec3::one();
    pop->duration = 0.3f;
    pop->method = engine::Tween::Method::EaseOut;
    // Matches the tween's starting scale, so the hint is invisible before it pops up although its
    // object stays active. Its place at 340 is just above the convert button, which ends at 240 +
    // 86 = 326.
    bubble->gameObject().transform().SetLocalScale({0, 0, 1});
    s.pressAndHold = &bubble->gameObject();
    s.convert = MakeButton(e, ControlNames::ConvertButton, p, {250, 86}, {-60, 240}, kBottomRight, kCoral,
                           "Start Cutting", 26, IconSprite(Icon::Scissors));
    s.convert->gameObject().SetActive(false);
    // The aim points of the two hands, either side of the screen centre,
    // each with a line naming what it points at.
    s.crossHair =
        Picture(e, "RightPointer", p, {16, 16}, {14, 0}, kCentre, DiscSprite(Color::white()), {1, 1, 1, 0.9f});
    s.crossHair->raycastTarget = false;
    s.crossHairLeft =
        Picture(e, "LeftPointer", p, {16, 16}, {-14, 0}, kCentre, DiscSprite(Color::white()), {1, 1, 1, 0.9f});
    s.crossHairLeft->raycastTarget = false;
    // The two hand labels are 260 wide and centred 150 from the middle, so the right one spans 20
    // to 280 and the left one mirrors it. With the alignment turned towards the aim, a longer name
    // grows outwards and the two never meet.
    s.aimLabelRight = Outlined(
        Label(e, "RightAim", p, "", {260, 34}, {150, -40}, kCentre, 22, Color::white(), TextAnchor::MiddleLeft, true));
    s.aimLabelLeft = Outlined(
        Label(e, "LeftAim", p, "", {260, 34}, {-150, -40}, kCentre, 22, Color::white(), TextAnchor::MiddleRight, true));
    s.aimLabelBoth = Outlined(Label(e, ControlNames::AimLabel, p, "", {320, 34}, {0, -40}, kCentre, 22, Color::white(),
                                    TextAnchor::MiddleCenter, true));
    // AimLabels does nothing unless its three refs are set, so the labels have to exist before it
    // is wired.
    auto* aims = panel->AddComponent<AimLabels>();
    aims->left = engine::Ref<Text>(s.aimLabelLeft);
    aims->right = engine::Ref<Text>(s.aimLabelRight);
    aims->both = engine::Ref<Text>(s.aimLabelBoth);
}

namespace {

// Fills in the barber part of `s`. The touch area is a clear graphic stretched over the whole
// panel and created first, so touches land on it except where the exit, side and switch-hand
// buttons lie on top.
void BuildBarberControls(Engine& e, Transform* root, GameScreen& s) {
    GameObject* panel = Node(e, "BarberPanel", root, {0, 0}, {0, 0}, kCentre);
    Rt(panel)->Stretch();
    s.barberPanel = panel;
    Transform* p = &panel->transform();
    Image* area = Picture(e, "BarberTouchArea", p, {0, 0}, {0, 0}, kCentre, nullptr, Color::clear());
    Rt(&area->gameObject())->Stretch();
    s.barberTouchArea = &area->gameObject();
    s.exitBarber = MakeButton(e, ControlNames::ExitBarber, p, {200, 80}, {40, 40}, kBottomLeft, kPlum, "Walk", 26,
                              IconSprite(Icon::Walk));
    // The side arrows sit a little below the middle of the edges, clear of
    // the wanted card above them on a wide phone.
    s.sideLeft = RoundButton(e, ControlNames::SideLeft, p, 96, {40, -40}, {0, 0.5f}, Icon::ArrowLeft);
    s.sideRight = RoundButton(e, ControlNames::SideRight, p, 96, {-40, -40}, {1, 0.5f}, Icon::ArrowRight);
    // Moves the tool at work to the other hand; shown with barber mode.
    s.switchHand = RoundButton(e, ControlNames::SwitchHand, p, 90, {-40, 40}, kBottomRight, Icon::SwitchHand);
    // Hides the touch area and the buttons with one object, which is also the one to activate for
    // barber mode.
    panel->SetActive(false);
}

// Hangs its elements on the root and not on a mode panel, so switching between walking and barber
// mode leaves them in view. Pictures that merely show something are no raycast targets, so touches
// on them pass through to the pad or touch area below.
void BuildHud(Engine& e, Transform* root, GameScreen& s) {
    // Progress of the haircut, top centre, with the Done button under it.
    Image* frame = Card(e, ControlNames::ProgressFrame, root, {420, 46}, {0, -26}, kTop, kSmoke, 22);
    frame->raycastTarget = false;
    s.progressFrame = frame;
    // The bar is 404 by 32 inside a frame of 420 by 46, leaving a border of 8 at the ends and 7
    // above and below. It fills from the left: an amount of 0.25 uncovers the first 101 units.
    Image* fill = Card(e, "ProgressBar", &frame->gameObject().transform(), {404, 32}, {0, 0}, kCentre, kTeal, 16);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = Image::kOriginLeft;
    fill->SetFillAmount(0);
    fill->raycastTarget = false;
    s.innerBar = fill;
    // Made after the bar, so the word stays on top of it as it fills.
    Outlined(Label(e, "ProgressLabel", &frame->gameObject().transform(), "Haircut", {200, 36}, {0, 0}, kCentre, 22,
                   Color::white(), TextAnchor::MiddleCenter, true));
    s.done = MakeButton(e, ControlNames::DoneButton, root, {200, 78}, {0, -80}, kTop, kTeal, "Done", 32,
                        IconSprite(Icon::Check));
    s.doneButton = &s.done->gameObject();
    s.doneButton->SetActive(false);

    // The clock dial, top right: a face, the filling ring and two needles.
    GameObject* clock = Node(e, ControlNames::TimerClock, root, {150, 150}, {-24, -20}, kTopRight);
    s.clockRoot = clock;
    Transform* c = &clock->transform();
    Picture(e, "ClockFace", c, {150, 150}, {0, 0}, kCentre, DiscSprite(Color::white()), kCard)->raycastTarget = false;
    // Order matters on the dial: face, ring, rim, ticks, needles, hub. The ring has to come after
    // the face, which would hide it, and before the marks and needles, so that these stay visible
    // however far it has filled.
    Image* ring = Picture(e, "ClockRing", c, {150, 150}, {0, 0}, kCentre, RingSprite(Color::white(), 18), kCoral);
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = Image::kOrigin360Top;
    ring->SetFillAmount(0);
    ring->raycastTarget = false;
    s.clockRing = ring;
    Picture(e, "ClockRim", c, {150, 150}, {0, 0}, kCentre, RingSprite(Color::white(), 5), kInk)->raycastTarget = false;
    for (int i = 0; i < 12; ++i) {
        GameObject* tickRoot = Node(e, "Tick", c, {4, 4}, {0, 0}, kCentre);
        // Turning the parent carries the mark round the dial, since the mark hangs 48 units from
        // the centre. Twelve steps of 30 degrees make the full circle: i = 3 stands at 90 degrees
        // and i = 11 at 330.
        tickRoot->transform().SetLocalEulerAngles({0, 0, 30.0f * static_cast<float>(i)});
        Picture(e, "TickMark", &tickRoot->transform(), {4, 12}, {0, 48}, kCentre, nullptr, kInk)->raycastTarget = false;
    }
    // Needles turn about the dial's centre: each is a pivot with the hand above it.
    auto needle = [&](const char* name, float length, float width, Color col) {
        GameObject* pivot = Node(e, name, c, {2, 2}, {0, 0}, kCentre);
        // The hand's centre lies at half its length less 6, so a tail of 6 units sticks out behind
        // the pivot: a length of 56 puts the centre at 22 and the hand from -6 to 50. The sprite
        // is made at twice the drawn size with a corner radius of half its own width, which rounds
        // the ends fully; a width of 6 gives a sprite 12 by 112 with radius 6.
        Image* hand = Picture(e, std::string(name) + "Hand", &pivot->transform(), {width, length},
                              {0, length * 0.5f - 6}, kCentre,
                              RoundedRectSprite(static_cast<int>(width * 2), static_cast<int>(length * 2),
                                                static_cast<int>(width), Color::white()),
                              col);
        hand->raycastTarget = false;
        return pivot;
    };
    s.hourNeedle = needle("HourNeedle", 38, 9, kInk);
    s.minuteNeedle = needle("MinuteNeedle", 56, 6, kCoral);
    // Made last so that it covers the pivots; with a radius of 8 it also hides the needles' tails
    // of 6 units.
    Picture(e, "ClockHub", c, {16, 16}, {0, 0}, kCentre, DiscSprite(Color::white()), kInk)->raycastTarget = false;

    // Top left: pause, sound, and the requested style with the chair and clock icons.
    s.pause = RoundButton(e, ControlNames::PauseButton, root, 76, {24, -24}, kTopLeft, Icon::Pause);
    // RoundButton hands back the icon it makes through this pointer, which is needed again below
    // as the button's target graphic.
    Image* volumeIcon = nullptr;
    s.volume =
        RoundButton(e, ControlNames::VolumeButton, root, 76, {112, -24}, kTopLeft, Icon::SoundOn, kGlass, &volumeIcon);
    // The sound button shows its state on its icon; the disc behind it stays.
    s.volume->targetGraphic = engine::Ref<engine::Graphic>(volumeIcon);
    // The three round buttons start at 24, 112 and 200 and are 76 wide, so the step of 88 leaves
    // 12 between neighbours.
    s.objective = RoundButton(e, ControlNames::ObjectiveButton, root, 76, {200, -24}, kTopLeft, Icon::Star);
    // Beside the wanted style, under the round buttons: the chair (a
    // customer waits when it shows someone, and it pulses) and the small
    // clock shown while a further customer waits, each on a disc of glass so
    // it reads on the walls and the floor alike. Kept off the middle of the
    // left edge, where barber mode's side arrow sits.
    Image* chairDisc =
        Picture(e, ControlNames::ChairIcon, root, {64, 64}, {186, -116}, kTopLeft, DiscSprite(Color::white()), kGlass);
    chairDisc->raycastTarget = false;
    // `chairIcon` is the picture inside the disc, whereas `clockIcon` below is the disc itself.
    // Swapping or hiding this picture therefore leaves the chair's disc standing.
    s.chairIcon = Picture(e, "ChairIconPicture", &chairDisc->gameObject().transform(), {44, 44}, {0, 0}, kCentre,
                          IconSprite(Icon::ChairVacant));
    s.chairIcon->raycastTarget = false;
    // The pulse is put on the disc, so the picture inside it grows and shrinks along. It is
    // switched off at once, to be enabled when a customer waits.
    s.chairIconTween = Pulse(&chairDisc->gameObject(), 1.25f, 0.5f, engine::Tween::Style::PingPong);
    s.chairIconTween->SetEnabled(false);
    // At 193 with a width of 50 this disc is centred on 218, the same line as the chair's disc
    // above it, 186 + 32.
    s.clockIcon =
        Picture(e, ControlNames::ClockIcon, root, {50, 50}, {193, -190}, kTopLeft, DiscSprite(Color::white()), kGlass);
    s.clockIcon->raycastTarget = false;
    Picture(e, "ClockIconPicture", &s.clockIcon->gameObject().transform(), {36, 36}, {0, 0}, kCentre,
            IconSprite(Icon::Clock), {1.0f, 0.62f, 0.55f, 1})
        ->raycastTarget = false;
    s.clockIcon->gameObject().SetActive(false);
    // The wanted style opens up over the icons below it.
    Image* styleCard =
        Card(e, ControlNames::TaskStyleCard, root, {150, 170}, {24, -116}, kTopLeft, kCard, 22, kCardEdge, 4);
    // Card gives a plain picture, so the button is added by hand and told which graphic is its
    // own. The style picture on it is no raycast target, so a tap there reaches the card.
    s.taskStyleButton = styleCard->gameObject().AddComponent<Button>();
    s.taskStyleButton->targetGraphic = engine::Ref<engine::Graphic>(styleCard);
    // At 1.6 the card of 150 by 170 becomes 240 by 272. Growing from its top left corner it
    // reaches 264 across and 388 down, and it covers the chair and clock icons, which end at 250
    // and were made before it.
    s.taskStyleTween = Pulse(&styleCard->gameObject(), 1.6f, 0.25f, engine::Tween::Style::Once);
    s.taskStyle =
        Picture(e, "GPTaskStyle", &styleCard->gameObject().transform(), {126, 126}, {0, 8}, kTop, HairStyleSprite(0));
    s.taskStyle->raycastTarget = false;
    s.taskStyle->gameObject().transform().SetLocalPosition({0, -8, 0});
    Label(e, "TaskStyleLabel", &styleCard->gameObject().transform(), "Wanted", {140, 30}, {0, 6}, kBottom, 22, kInk,
          TextAnchor::MiddleCenter, true);
    // The level on a pill under the clock, clear of the progress bar on a
    // narrow screen and readable on the pale wall.
    Image* levelPill = Card(e, ControlNames::LevelPill, root, {150, 42}, {-24, -178}, kTopRight, kSmoke, 21);
    levelPill->raycastTarget = false;
    s.levelLabel = Outlined(Label(e, "LevelLabel", &levelPill->gameObject().transform(), "Level 1", {140, 40}, {0, 0},
                                  kCentre, 26, Color::white(), TextAnchor::MiddleCenter, true));
}

}  // namespace

// Builds the toaster and the dialogue bar. Neither card is a raycast target, so a message passing
// over the controls does not take their touches.
void BuildMessages(Engine& e, Transform* root, GameScreen& s) {
    // The toaster hangs above the top edge and slides down into view, to
    // below the progress bar and the Done button, which it must not hide.
    Image* toast = Card(e, ControlNames::Toaster, root, {600, 78}, {0, 120}, kTop, kPlum, 30);
    // At its starting place the card, 78 high, lies 42 to 120 units above the top edge, so it is
    // out of sight without being deactivated. At rest it covers 166 to 244 below that edge, 8
    // clear of the Done button.
    toast->raycastTarget = false;
    s.toaster = &toast->gameObject();
    s.toasterText = Label(e, "ToasterText", &toast->gameObject().transform(), "", {570, 70}, {0, 0}, kCentre, 30,
                          Color::white(), TextAnchor::MiddleCenter, true);
    s.toasterText->bestFit = true;
    s.toasterText->minSize = 18;
    s.toasterText->maxSize = 30;
    // The slide's starting point repeats the position given to the card above. Change the two
    // together, or the toaster jumps when the slide begins.
    s.toasterTween = SlideIn(&toast->gameObject(), {0, 120, 0}, {0, -kToastDrop, 0}, 0.35f);
    // The dialogue bar along the bottom, stretched between the controls of
    // the bottom corners (joystick or Walk on the left, the pick buttons or
    // the switch-hand button on the right), so it widens with the screen
    // and never lies on them.
    Image* bar = Card(e, ControlNames::DialogueBar, root, {560, 80}, {0, 24}, kBottom, {0.99f, 0.96f, 0.91f, 0.92f}, 24,
                      kCardEdge, 4);
    bar->raycastTarget = false;
    RectTransform* barRt = Rt(&bar->gameObject());
    // These settings replace the fixed width of 560. With the anchors at both bottom corners,
    // sizeDelta is added to the screen's width, so 300 + 370 = 670 is taken off it, and the centre
    // moves by (300 - 370) / 2 = -35. On a screen 1600 wide the bar is 930 wide around 765 and
    // runs from 300 to 1230, which is 370 short of the right edge.
    barRt->SetAnchors({0, 0}, {1, 0});
    barRt->sizeDelta = {-(kBarLeftMargin + kBarRightMargin), 80};
    barRt->anchoredPosition = {(kBarLeftMargin - kBarRightMargin) * 0.5f, 24};
    s.dialogueBar = &bar->gameObject();
    s.dialogueText = Label(e, "DialogueText", &bar->gameObject().transform(), "", {0, 0}, {0, 0}, kCentre, 26, kInk,
                           TextAnchor::MiddleCenter);
    {
        RectTransform* t = Rt(&s.dialogueText->gameObject());
        t->SetAnchors({0, 0}, {1, 1});
        t->pivot = kCentre;
        // With its anchors on the bar's corners the text follows the bar's width, keeping 12 units
        // free at the sides and 4 above and below.
        t->sizeDelta = {-24, -8};
        s.dialogueText->bestFit = true;
        s.dialogueText->minSize = 16;
        s.dialogueText->maxSize = 26;
    }
    auto* quiet = bar->gameObject().AddComponent<QuietBar>();
    quiet->text = engine::Ref<Text>(s.dialogueText);
    quiet->backing = engine::Ref<Image>(bar);
}

namespace {

void BuildPanels(Engine& e, Transform* root, GameScreen& s) {
    // ModalCard writes the parent for a panel's contents here, and the next call overwrites it. A
    // panel's controls must therefore be made before the following ModalCard call, or they end up
    // on the wrong card.
    Transform* card = nullptr;
    s.pausePanel = ModalCard(e, "PausePanel", root, {520, 550}, "Paused", &card);
    // The four buttons are 86 high and step down by 96, which leaves 10 between them. The last
    // ends at 398 + 86 = 484 in a card 550 high, so a fifth would need a taller card.
    s.pauseResume =
        MakeButton(e, "Resume", card, {360, 86}, {0, -110}, kTop, kTeal, "Resume", 32, IconSprite(Icon::Play));
    s.pauseRestart =
        MakeButton(e, "Restart", card, {360, 86}, {0, -206}, kTop, kGold, "Restart", 32, IconSprite(Icon::Restart));
    s.pauseLevels = MakeButton(e, ControlNames::PauseLevels, card, {360, 86}, {0, -302}, kTop, kPlum, "Levels", 32,
                               IconSprite(Icon::Star));
    s.pauseHome = MakeButton(e, ControlNames::PauseHome, card, {360, 86}, {0, -398}, kTop, kCoral, "Main Menu", 32,
                             IconSprite(Icon::Home));

    s.objectivePanel = ModalCard(e, "ObjectivePanel", root, {700, 420}, "Objective", &card);
    s.objectiveText =
        Label(e, "ObjectiveText", card, "O", {620, 200}, {0, -100}, kTop, 30, kInk, TextAnchor::UpperCenter);
    s.objectiveOk = MakeButton(e, "ObjectiveOk", card, {240, 84}, {0, 30}, kBottom, kTeal, "OK", 34);

    s.notePanel = ModalCard(e, "NotePanel", root, {700, 420}, "Note", &card);
    s.noteText = Label(e, "NoteText", card,
                       "Hang an apron on your customer, take a tool from the trolley and stand at the chair to start "
                       "cutting. Foam the shaving patches before you take the razor.",
                       {620, 200}, {0, -100}, kTop, 28, kInk, TextAnchor::UpperCenter);
    s.noteOk = MakeButton(e, "NoteOk", card, {240, 84}, {0, 30}, kBottom, kTeal, "OK", 34);

    s.resumePanel = ModalCard(e, "ResumePanel", root, {560, 320}, "Ready?", &card);
    s.resumeOk =
        MakeButton(e, "ResumeOk", card, {280, 86}, {0, 40}, kBottom, kTeal, "Continue", 32, IconSprite(Icon::Play));

    // A stretched picture and not a card: with an alpha of 1 it hides what was made before it. It
    // stays a raycast target, so it also keeps touches from the controls it covers.
    Image* loading = Picture(e, "LoadingPanel", root, {0, 0}, {0, 0}, kCentre, nullptr, {0.14f, 0.09f, 0.16f, 1});
    Rt(&loading->gameObject())->Stretch();
    Label(e, "LoadingText", &loading->gameObject().transform(), "Loading...", {600, 100}, {0, 0}, kCentre, 54,
          Color::white(), TextAnchor::MiddleCenter, true);
    s.loadingPanel = &loading->gameObject();
    s.loadingPanel->SetActive(false);

    s.levelFailPanel = ModalCard(e, "LevelFailPanel", root, {600, 420}, "Level Failed", &card);
    Label(e, "LevelFailText", card, "The customers did not get the haircut they wanted.", {520, 90}, {0, -100}, kTop,
          28);
    s.failRestart = MakeButton(e, "FailRestart", card, {230, 86}, {-130, 40}, kBottom, kGold, "Retry", 32,
                               IconSprite(Icon::Restart));
    s.failHome =
        MakeButton(e, "FailHome", card, {230, 86}, {130, 40}, kBottom, kCoral, "Menu", 32, IconSprite(Icon::Home));
    // Its width of 490 equals that of the pair below, two buttons of 230 centred at -130 and 130
    // that reach from -245 to 245. They end at 40 + 86 = 126, so this one at 140 clears them by
    // 14.
    s.resumeVideo = MakeButton(e, ControlNames::ResumeVideo, card, {490, 80}, {0, 140}, kBottom, kGold,
                               "Watch a video to go on", 28, IconSprite(Icon::Video));

    s.vidNotPanel = ModalCard(e, "VideoNotAvailablePanel", root, {560, 300}, "No Video", &card);
    Label(e, "VidNotText", card, "No video is available right now.", {500, 80}, {0, -100}, kTop, 28);
    s.vidNotOk = MakeButton(e, "VidNotOk", card, {220, 80}, {0, 30}, kBottom, kTeal, "OK", 32);
}

// Builds one panel for several outcomes: a customer done, a customer not happy and the level
// complete. The screenshot and the read-outs are shared; the banners and strips are variants that
// start hidden, and whoever opens the panel has to activate the right ones and hide those of the
// previous outcome.
void BuildResults(Engine& e, Transform* root, GameScreen& s) {
    Transform* card = nullptr;
    s.levelEndPanel = ModalCard(e, "LevelEndPanel", root, {1040, 640}, "", &card);
    // The screenshot of the haircut on the left, the read-outs on the right.
    Card(e, "ScreenshotFrame", card, {500, 300}, {40, -40}, kTopLeft, kInk, 16);
    s.screenshot = Picture(e, "LEScreenShot", card, {480, 270}, {50, -55}, kTopLeft, nullptr, Color::white());
    // The place is 480 by 270, which is 16:9; a screenshot of another shape is fitted inside it
    // and not stretched.
    s.screenshot->preserveAspect = true;
    // The banners keep to one line, shrinking to fit their place.
    auto banner = [&](const char* name, const char* words, int size, Color colour) {
        Text* t = Label(e, name, card, words, {440, 70}, {-40, -40}, kTopRight, size, colour, TextAnchor::MiddleCenter,
                        true);
        // `size` is the largest the words may be and 24 the smallest. The three banners take the
        // same spot, so no more than one should be active at a time.
        t->wrap = false;
        t->bestFit = true;
        t->maxSize = size;
        t->minSize = 24;
        return t;
    };
    s.customerTaskComplete = &banner("CustomerTaskComplete", "Customer Done!", 46, kTeal)->gameObject();
    s.customerTaskFailed = &banner("CustomerTaskFailed", "Customer Not Happy", 44, kCoral)->gameObject();
    Text* heading = banner("LevelCompleteHeading", "Level Complete!", 48, kGold);
    // This banner is kept as its tween, while the other two are kept as objects. Its object,
    // switched off below, is reached through the tween.
    s.levelCompleteHeading = Pulse(&heading->gameObject(), 1.15f, 0.4f, engine::Tween::Style::PingPong);
    s.customerTaskComplete->SetActive(false);
    s.customerTaskFailed->SetActive(false);
    heading->gameObject().SetActive(false);

    s.resultStyle = Picture(e, "LETaskStyle", card, {96, 96}, {-384, -130}, kTopRight, HairStyleSprite(0));
    s.resultStyle->raycastTarget = false;
    Label(e, "AccuracyLabel", card, "Accuracy", {260, 40}, {-110, -130}, kTopRight, 28, kInk, TextAnchor::MiddleLeft,
          true);
    Image* barBack = Card(e, "AccuracyBack", card, {260, 34}, {-110, -178}, kTopRight, {0.88f, 0.84f, 0.80f, 1}, 17);
    barBack->raycastTarget = false;
    // Leaves a border of 4 inside the backing of 260 by 34. At an amount of 0.5 it shows 126 of
    // its 252 units.
    s.accuracyBar = Card(e, "AccuracyBar", &barBack->gameObject().transform(), {252, 26}, {0, 0}, kCentre, kTeal, 13);
    s.accuracyBar->type = Image::Type::Filled;
    s.accuracyBar->fillMethod = Image::FillMethod::Horizontal;
    s.accuracyBar->SetFillAmount(0);
    s.accuracyBar->raycastTarget = false;
    s.accuracyText =
        Label(e, "AccuracyTxt", card, "0%", {90, 40}, {-24, -175}, kTopRight, 30, kInk, TextAnchor::MiddleCenter, true);
    // The time and coin rows, 58 apart, share columns that end 410, 250 and 40 units from the
    // right edge for icon, label and value. The values align right so that their last digits stand
    // in line.
    Picture(e, "TimeIcon", card, {44, 44}, {-410, -232}, kTopRight, IconSprite(Icon::Clock), kInk)->raycastTarget =
        false;
    Label(e, "TimeLabel", card, "Time", {140, 44}, {-250, -232}, kTopRight, 28, kInk, TextAnchor::MiddleLeft, true);
    s.timeTaken = Label(e, "TimeTaken", card, "00:00", {200, 44}, {-40, -232}, kTopRight, 32, kInk,
                        TextAnchor::MiddleRight, true);
    Picture(e, "CoinIcon", card, {44, 44}, {-410, -290}, kTopRight, IconSprite(Icon::Coin))->raycastTarget = false;
    Label(e, "CoinLabel", card, "Coins", {140, 44}, {-250, -290}, kTopRight, 28, kInk, TextAnchor::MiddleLeft, true);
    s.coinCount =
        Label(e, "CoinCount", card, "0", {200, 44}, {-40, -290}, kTopRight, 32, kInk, TextAnchor::MiddleRight, true);

    // Between the read-outs and the row of level buttons: one strip per
    // variant, sliding up from below the card.
    auto strip = [&](const char* name) {
        // A strip starts 260 below the card's bottom edge and, being 150 high, has its top still
        // 110 below it. It comes to rest at 150, where the row of level buttons ends (30 + 120).
        // Its top is then at 300, just under the read-outs, which end at 640 - 334 = 306.
        GameObject* o = Node(e, name, card, {960, 150}, {0, -260}, kBottom);
        o->SetActive(false);
        return o;
    };
    GameObject* done = strip("LEPenalResumeToComplete");
    s.resumeToComplete = SlideIn(done, {0, -260, 0}, {0, 150, 0}, 0.4f);
    Label(e, "NextCustomerText", &done->transform(), "Great work! Your next customer is on the way.", {900, 56}, {0, 0},
          kTop, 30);
    s.nextCustomer = MakeButton(e, ControlNames::NextCustomer, &done->transform(), {360, 86}, {0, 0}, kBottom, kTeal,
                                "Next Customer", 32, IconSprite(Icon::Next));
    // Next Customer ends at 180 and this button starts at 330 - 120 = 210, so 30 lie between them.
    // It ends at 450, inside the strip's half width of 480.
    s.coinVideo = MakeButton(e, ControlNames::CoinVideo, &done->transform(), {240, 86}, {330, 0}, kBottom, kGold,
                             "+500", 32, IconSprite(Icon::Video));

    GameObject* fail = strip("LEPenalResumeToFail");
    s.resumeToFail = SlideIn(fail, {0, -260, 0}, {0, 150, 0}, 0.4f);
    Label(e, "FailText", &fail->transform(), "Not quite the style they asked for. Keep cutting!", {900, 56}, {0, 0},
          kTop, 30);
    s.tryAgain = MakeButton(e, ControlNames::TryAgain, &fail->transform(), {320, 86}, {-180, 0}, kBottom, kTeal,
                            "Keep Cutting", 30, IconSprite(Icon::Scissors));
    s.revive = MakeButton(e, ControlNames::Revive, &fail->transform(), {320, 86}, {180, 0}, kBottom, kGold, "More Time",
                          30, IconSprite(Icon::Video));

    GameObject* complete = Node(e, "LevelCompleteButtons", card, {960, 120}, {0, 30}, kBottom);
    s.levelCompleteButtons = complete;
    // The four buttons run from -470 to -260, -240 to -30, -10 to 200 and 220 to 480, with gaps of
    // 20. The last one ends exactly at half the row's width of 960, so widening a button means
    // moving its neighbours.
    s.endHome = MakeButton(e, ControlNames::EndHome, &complete->transform(), {210, 90}, {-365, 0}, kCentre, kCoral,
                           "Menu", 30, IconSprite(Icon::Home));
    s.endLevels = MakeButton(e, ControlNames::EndLevels, &complete->transform(), {210, 90}, {-135, 0}, kCentre, kPlum,
                             "Levels", 30, IconSprite(Icon::Star));
    s.endRestart = MakeButton(e, "EndRestart", &complete->transform(), {210, 90}, {95, 0}, kCentre, kGold, "Replay",
                              30, IconSprite(Icon::Restart));
    s.nextLevelButton = MakeButton(e, ControlNames::NextLevel, &complete->transform(), {260, 90}, {350, 0}, kCentre,
                                   kTeal, "Next Level", 30, IconSprite(Icon::Next));
    s.nextLevel = &s.nextLevelButton->gameObject();
    // Hidden apart from its row, so the other three buttons can be shown without it.
    s.nextLevel->SetActive(false);

    // Rewarded offers slide in from the right edge.
    auto offer = [&](const char* name, const char* title, const char* body) {
        // The card hangs on the root and not on the results card, so it can appear while that
        // panel is closed. Its right edge starts 600 beyond the screen's, and with a width of 520
        // it waits 80 units out of sight; the slide brings it to rest 30 inside the edge.
        Image* c = Card(e, name, root, {520, 300}, {600, 0}, {1, 0.5f}, kCard, 30, kCardEdge, 5);
        Label(e, std::string(name) + "Title", &c->gameObject().transform(), title, {480, 60}, {0, -18}, kTop, 36, kInk,
              TextAnchor::MiddleCenter, true);
        Label(e, std::string(name) + "Text", &c->gameObject().transform(), body, {460, 80}, {0, -86}, kTop, 26);
        return c;
    };
    Image* more = offer("GetMoreTimeDlg", "Need More Time?", "Watch a short video for extra time on the clock.");
    s.moreTimeDialog = SlideIn(&more->gameObject(), {600, 0, 0}, {-30, 0, 0}, 0.35f);
    s.moreTimeWatch = MakeButton(e, ControlNames::MoreTimeWatch, &more->gameObject().transform(), {220, 80}, {-120, 24}, kBottom,
                                 kGold, "Watch", 28, IconSprite(Icon::Video));
    s.moreTimeNo = MakeButton(e, "MoreTimeNo", &more->gameObject().transform(), {200, 80}, {120, 24}, kBottom, kPlum,
                              "No Thanks", 26);
    Image* novid = offer("VideoNotAvailableDlg", "Sorry!", "No video is ready right now. Try again later.");
    // Comes to rest in the same place as the offer above and was made after it, so it covers that
    // one if both are out.
    s.videoNotAvailableDialog = SlideIn(&novid->gameObject(), {600, 0, 0}, {-30, 0, 0}, 0.35f);
}

// The rate-us card opens over the level-complete results, so it comes after them.
void BuildRateUs(Engine& e, Transform* root, GameScreen& s) {
    Transform* card = nullptr;
    s.rateUsPanel = ModalCard(e, "RateUsPanel", root, {600, 380}, "Enjoying the Salon?", &card);
    // Centres the five stars: x runs through -140, -70, 0, 70 and 140, and a width of 64 leaves 6
    // between neighbours.
    for (int i = 0; i < 5; ++i)
        Picture(e, "RateStar", card, {64, 64}, {-140.0f + 70.0f * static_cast<float>(i), -110}, kTop,
                IconSprite(Icon::Star), kGold)
            ->raycastTarget = false;
    s.rateYes = MakeButton(e, "RateYes", card, {230, 86}, {-130, 40}, kBottom, kTeal, "Rate Us", 30);
    s.rateLater = MakeButton(e, "RateLater", card, {230, 86}, {130, 40}, kBottom, kPlum, "Later", 30);
}

// Built last on the main canvas, so the overlay lies over the rest of it and a tap anywhere counts
// as the start. The rings, arrows and words begin inactive so that they can be brought in one
// after another.
void BuildTapToStart(Engine& e, Transform* root, GameScreen& s) {
    Image* overlay =
        Picture(e, ControlNames::TapToStart, root, {0, 0}, {0, 0}, kCentre, nullptr, {0.08f, 0.05f, 0.1f, 0.55f});
    Rt(&overlay->gameObject())->Stretch();
    s.tapToStartButton = overlay->gameObject().AddComponent<Button>();
    // The button covers the whole screen, so a press effect would change the entire dimmed
    // picture; None leaves it as it is.
    s.tapToStartButton->transition = engine::Selectable::Transition::None;
    Transform* o = &overlay->gameObject().transform();
    // Rings fill around the two pointers, arrows point at them, then the
    // words appear: these dots are the hands' aim.
    for (bool left : {true, false}) {
        // The offset of 14 repeats the place of the two pointers in the walking controls, so the
        // rings close around those dots; move both together. At 64 wide the rings overlap in the
        // middle, the left one spanning -46 to 18.
        Image* ring = Picture(e, left ? "TutorialRingLeft" : "TutorialRingRight", o, {64, 64},
                              {left ? -14.0f : 14.0f, 0}, kCentre, RingSprite(Color::white(), 6), kGold);
        ring->type = Image::Type::Filled;
        ring->fillMethod = Image::FillMethod::Radial360;
        ring->fillOrigin = Image::kOrigin360Top;
        ring->SetFillAmount(0);
        ring->raycastTarget = false;
        ring->gameObject().SetActive(false);
        // The left arrow uses the icon that points right and the right arrow the one that points
        // left, so both point inwards at the dots.
        Image* arrow =
            Picture(e, left ? "TutorialArrowLeft" : "TutorialArrowRight", o, {72, 72}, {left ? -110.0f : 110.0f, 0},
                    kCentre, IconSprite(left ? Icon::ArrowRight : Icon::ArrowLeft));
        arrow->raycastTarget = false;
        arrow->gameObject().SetActive(false);
        (left ? s.tutorialRingLeft : s.tutorialRingRight) = ring;
        (left ? s.tutorialArrowLeft : s.tutorialArrowRight) = &arrow->gameObject();
    }
    // One parent for the hint, the large words and the hand, so a single SetActive shows them
    // together.
    GameObject* words = Node(e, ControlNames::TutorialText, o, {900, 240}, {0, -150}, kCentre);
    Outlined(Label(e, "TutorialHint", &words->transform(),
                   "These are your two hands. Aim them at things to pick them up.", {900, 60}, {0, 60}, kCentre, 30,
                   Color::white(), TextAnchor::MiddleCenter, true));
    Outlined(Label(e, "TapToStartText", &words->transform(), "Tap To Start", {700, 100}, {0, -30}, kCentre, 64,
                   Color::white(), TextAnchor::MiddleCenter, true),
             kRim, 3.0f);
    Picture(e, "TapToStartHand", &words->transform(), {100, 100}, {0, -130}, kCentre, IconSprite(Icon::Hand))
        ->raycastTarget = false;
    words->SetActive(false);
    s.tutorialText = words;
    s.tapToStart = &overlay->gameObject();
    s.tapToStart->SetActive(false);
}

}  // namespace

// Runs the builders in drawing order and returns the struct by value; its pointers refer to the
// objects now in the scene. Put a new builder where its elements should lie: whatever must cover
// the results goes after BuildResults.
GameScreen BuildGameScreen(Engine& e) {
    GameScreen s;
    s.canvas = ScreenCanvas(e, "Canvas", 1);
    Transform* root = &s.canvas->gameObject().transform();
    BuildWalkingControls(e, root, s);
    BuildBarberControls(e, root, s);
    BuildHud(e, root, s);
    BuildMessages(e, root, s);
    BuildPanels(e, root, s);
    BuildResults(e, root, s);
    BuildRateUs(e, root, s);
    BuildTapToStart(e, root, s);
    KeepBelowTopBanner(root);

    s.indicatorCanvas = ScreenCanvas(e, "IndicatorCanvas", 2);
    auto* under = s.indicatorCanvas->gameObject().AddComponent<UnderModals>();
    under->canvas = engine::Ref<engine::Canvas>(s.indicatorCanvas);
    // Hands UnderModals the ten covers that the builders above have stored in `s`, so this has to
    // come after them. A new modal panel must be added to this list too, or UnderModals will not
    // know of it.
    for (GameObject* card : {s.pausePanel, s.objectivePanel, s.notePanel, s.resumePanel, s.loadingPanel,
                             s.levelFailPanel, s.levelEndPanel, s.rateUsPanel, s.vidNotPanel, s.tapToStart})
        under->cards.emplace_back(card);
    return s;
}

}  // namespace salon::content
