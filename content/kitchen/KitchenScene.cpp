/*
 * Puts the playable kitchen together: it builds the room, the screen, the player and the stations,
 * then adds the cooking actions and connects them to hands, pointers and buttons. A press on a
 * button calls a method of its action, while KitchenButtons, KitchenView, the recipe card and the
 * pad controls get references to the same actions and buttons. The order matters, because each
 * step takes pointers made by an earlier one: the player needs the room's start and the screen,
 * the stations need the player, and the actions need the stations' hand targets. One audio source
 * on the arms is shared by the button clicks, the chopping and the recipe card.
 */
#include "content/kitchen/KitchenScene.h"

#include "content/Content.h"
#include "content/PadControls.h"
#include "content/ScreenPlayer.h"
#include "content/kitchen/CameraTwin.h"
#include "content/kitchen/KitchenArms.h"
#include "content/kitchen/KitchenButtons.h"
#include "content/kitchen/KitchenRoom.h"
#include "content/kitchen/KitchenScreen.h"
#include "content/kitchen/KitchenSounds.h"
#include "content/kitchen/KitchenStations.h"
#include "content/kitchen/KitchenView.h"
#include "content/kitchen/MixingMeter.h"
#include "content/kitchen/RecipeCard.h"
#include "content/kitchen/SauceSpot.h"
#include "content/kitchen/StationZone.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "src/common/Layers.h"
#include "src/common/Tags.h"
#include "src/frontend/Dialogue.h"
#include "src/frontend/WarningText.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/CrossHair.h"
#include "src/interaction/Pickable.h"
#include "src/interaction/platform/FirstPersonController.h"
#include "src/interaction/platform/WalkingPlayer.h"
#include "src/kitchen/BeaterController.h"
#include "src/kitchen/BottleControl.h"
#include "src/kitchen/Choping.h"
#include "src/kitchen/EggBreak.h"
#include "src/kitchen/FridgeOpener.h"
#include "src/kitchen/HearthBurner.h"
#include "src/kitchen/IngredientSpread.h"
#include "src/kitchen/LiquidGrow.h"
#include "src/kitchen/OpenningObject.h"
#include "src/kitchen/Pouring.h"
#include "src/kitchen/SauceControl.h"
#include "src/kitchen/ScoopControll.h"

namespace salon::content {

using engine::Button;
using engine::Engine;
using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {

// Layer 2 holds trigger volumes the pointers look through (the station
// floors, the streams, the milk): aiming goes to the dishes themselves.
constexpr int kIgnoreRaycast = 2;

// Lets the wiring below turn a plain pointer into a Ref without naming its type each time.
template <class T>
Ref<T> R(T* p) {
    return Ref<T>(p);
}

// The view camera draws the room; a camera on the worked-items layer draws
// them with the room, and one on the carried layer draws the hands and what
// they hold over everything, so nothing in a hand sinks into a worktop.
void BuildCameras(Engine& e, WalkingPlayer& p, std::vector<Ref<Transform>>& cameras) {
    engine::Camera& view = *p.camera;
    // The two special layers are taken out of the view here because the cameras below draw them;
    // otherwise their objects would be drawn twice.
    view.cullingMask = engine::LayerMask::kEverything & ~((1u << Layers::kCamera1) | (1u << Layers::kCamera2));
    for (int k = 0; k < 2; ++k) {
        GameObject* o = e.CreateObject(k == 0 ? "Camera1" : "Camera2", &p.arms->transform());
        auto* cam = o->AddComponent<engine::Camera>();
        // The lens is copied from the view, so that what these cameras draw lines up with the
        // room. The copy is made once, at building time.
        cam->fieldOfView = view.fieldOfView;
        cam->nearClipPlane = view.nearClipPlane;
        cam->farClipPlane = view.farClipPlane;
        cam->cullingMask = 1u << (k == 0 ? Layers::kCamera1 : Layers::kCamera2);
        // The first camera clears nothing and keeps the room's depth, so a worked item can still
        // be hidden behind a dish. The second clears the depth first, so what it draws lands on
        // top of everything.
        cam->clearFlags = k == 0 ? engine::CameraClearFlags::Nothing : engine::CameraClearFlags::Depth;
        // Depths 1 and 2 fix the drawing order; swapped, the worked items would be tested against
        // the hands' depth instead of the room's.
        cam->depth = static_cast<float>(k + 1);
        o->AddComponent<CameraTwin>()->source = R(&view.transform());
        // Puts the camera at the view's pose straight away, so it already matches before its
        // CameraTwin has done anything.
        o->transform().SetPositionAndRotation(view.transform().position(), view.transform().rotation());
        cameras.emplace_back(&o->transform());
    }
}

void WireMessages(const GameScreen& s) {
    auto* toaster = s.toaster->AddComponent<WarningText>();
    toaster->text = R(s.toasterText);
    toaster->tween = R(s.toasterTween);
    auto* dlg = s.dialogueBar->AddComponent<Dialogue>();
    dlg->dlgTxt = R(s.dialogueText);
}

// Connects a button to a method without arguments. The type is deduced from both the target and
// the method, so they must name the same class: a method inherited from a base class does not
// compile here.
template <class T>
void On(Button* b, T* target, void (T::*fn)()) {
    b->onClick += engine::bind(target, fn);
}

}  // namespace

void BuildKitchenScene(Engine& e, const LaunchSettings& /*launch*/) {
    // Tags and layers are registered before anything is built, since the room sets tags and the
    // masks below use layer numbers.
    Tags::Register();
    Layers::Register();
    const KitchenSounds& sounds = KitchenSounds::Get();
    KitchenRoom room = BuildKitchenRoom(e);
    KitchenScreen screen = BuildKitchenScreen(e);
    const GameScreen& g = screen.play;
    WireMessages(g);

    WalkingPlayerOptions options;
    // The start marker's world position is read once here, so moving the marker later does not
    // move the player.
    options.feet = room.playerStart->position();
    options.yaw = 0.0f;
    // Aiming skips the worked and carried layers, so an item in a hand does not block the view of
    // the dish behind it, and it skips the trigger layer. That layer's number is also set in
    // KitchenParts.h, and the two must stay equal.
    const uint32_t aimMask = engine::LayerMask::kEverything &
                             ~((1u << Layers::kCamera1) | (1u << Layers::kCamera2) | (1u << kIgnoreRaycast));
    WalkingPlayer player = BuildScreenPlayer(e, g, options, aimMask);
    CrossHair& right = *player.rightPointer;
    CrossHair& left = *player.leftPointer;
    g.pickRight->onClick += engine::bind(&right, &CrossHair::PickBtnCall);
    std::vector<Ref<Transform>> cameras;
    // Needs the finished player, as the cameras hang from its arms. The list holds the
    // worked-items camera first and the carried one second, and is handed to Choping below.
    BuildCameras(e, player, cameras);

    KitchenStations st = BuildKitchenStations(e, &room.root->transform(), player);

    // The actions that find the hands controller beside them sit on the
    // arms. Those given the hands place the hand along their own up and
    // forward axes, so they sit on an object that turns with the player but
    // does not look up and down with the view.
    GameObject* arms = player.arms.get();
    GameObject* cook = e.CreateObject("KitchenActions", &player.body->transform());
    auto* clicks = arms->AddComponent<engine::AudioSource>();
    // The source has no sound of its own to start with; it is there for others to play through.
    clicks->playOnAwake = false;

    auto* eggs = cook->AddComponent<EggBreak>();
    eggs->myController = player.hands;
    eggs->anim = player.animator;
    eggs->leftCrossHair = R(&left);
    eggs->rightCrossHair = R(&right);
    eggs->YolkTemplate = YolkTemplate();
    // Comes after EggBreak is added, because it is given that component along with the animator.
    AddKitchenClips(*player.animator, *eggs);

    auto* chop = arms->AddComponent<Choping>();
    chop->leftHandPoint = R(st.leftHandPoint);
    chop->rightHandPoint = R(st.rightHandPoint);
    // Choping gets the button objects themselves as well as being called by them. The same three
    // objects also go to KitchenButtons below, so a change to how they are shown has to take both
    // into account.
    chop->choppingBtn = R(&screen.chop->gameObject());
    chop->endBtn = R(&screen.endChop->gameObject());
    chop->SliceBtn = R(&screen.slice->gameObject());
    // This walking panel is handed to KitchenButtons too, as its walking field.
    chop->OnChopControlsOff.emplace_back(g.fpsControllerPanel);
    chop->leftCrossHair = R(&left.gameObject());
    chop->rightCrossHair = R(&right.gameObject());
    // Both tweens are looked up on the one knifeStroke object, so the board's builder has to put a
    // position and a rotation tween there.
    chop->slicePositionCont = R(st.knifeStroke->GetComponent<engine::TweenPosition>());
    chop->sliceRotationCont = R(st.knifeStroke->GetComponent<engine::TweenRotation>());
    chop->Cameras = cameras;
    chop->source = R(clicks);
    chop->peelingClip = sounds.chop;

    // Pouring gets the hands, the animator and both pointers but no hand targets, unlike the scoop
    // and the bottle, whose targets come from the stations.
    auto* pour = cook->AddComponent<Pouring>();
    pour->myController = player.hands;
    pour->anim = player.animator;
    pour->leftAim = R(&left);
    pour->rightAim = R(&right);

    auto* scoop = cook->AddComponent<ScoopControll>();
    scoop->myController = player.hands;
    scoop->anim = player.animator;
    scoop->leftAim = R(&left);
    scoop->rightAim = R(&right);
    scoop->leftIKTarget = R(st.scoopLeft);
    scoop->rightIKTarget = R(st.scoopRight);

    auto* bottle = cook->AddComponent<BottleControl>();
    bottle->myController = player.hands;
    bottle->anim = player.animator;
    bottle->leftAim = R(&left);
    bottle->rightAim = R(&right);
    bottle->leftIKTarget = R(st.bottleLeft);
    bottle->rightIKTarget = R(st.bottleRight);

    // This action and the spreading one are given only their hand targets. They sit on the arms to
    // find the controller there, so they cannot simply be moved to the cook object.
    auto* sauce = arms->AddComponent<SauceControl>();
    sauce->LeftIkPos = R(st.sauceLeft);
    sauce->RightIkPos = R(st.sauceRight);

    auto* spread = arms->AddComponent<IngredientSpread>();
    spread->LeftIkPos = R(st.spreadLeft);
    spread->RightIkPos = R(st.spreadRight);

    // One door opener serves both hands; the loop over the pointers below hands it to each.
    auto* doors = arms->AddComponent<FridgeOpener>();
    auto* beater = cook->AddComponent<BeaterController>();
    beater->myController = player.hands;
    beater->anim = player.animator;
    beater->leftCrossHair = R(&left);
    beater->rightCrossHair = R(&right);

    // The buttons.
    On(screen.crackEgg, eggs, &EggBreak::BreakEgg);
    On(screen.chop, chop, &Choping::StartChopingCall);
    On(screen.slice, chop, &Choping::Slice);
    On(screen.endChop, chop, &Choping::EndChoping);
    On(screen.pour, pour, &Pouring::Pour);
    On(screen.endPour, pour, &Pouring::EndPouring);
    On(screen.scoop, scoop, &ScoopControll::StartScoobing);
    On(screen.endScoop, scoop, &ScoopControll::EndScoobing);
    On(screen.squeeze, bottle, &BottleControl::StartPouring);
    On(screen.endSqueeze, bottle, &BottleControl::EndPouring);
    On(screen.sauce, sauce, &SauceControl::SuacingCall);
    On(screen.endSauce, sauce, &SauceControl::EndSaucing);
    On(screen.spread, spread, &IngredientSpread::SpreadIngredients);
    On(screen.endSpread, spread, &IngredientSpread::EndSpreading);
    // RunBeater takes a flag, which On cannot pass, so the beater's two buttons use small
    // functions instead: true starts it and false stops it.
    screen.beat->onClick.AddListener([beater] { beater->RunBeater(true); });
    screen.stopBeater->onClick.AddListener([beater] { beater->RunBeater(false); });
    // Each pointer gets the knob and door button of its own side, both as objects and as the
    // callers of its methods. The side is chosen by comparing with the left pointer, so right and
    // left cannot get mixed up between the four lines.
    for (CrossHair* pointer : {&right, &left}) {
        const bool l = pointer == &left;
        pointer->BrnrBtn = R(&(l ? screen.leftKnob : screen.rightKnob)->gameObject());
        pointer->FridgeBtn = R(&(l ? screen.leftDoor : screen.rightDoor)->gameObject());
        pointer->fridgeOpener = R(doors);
        On(l ? screen.leftKnob : screen.rightKnob, pointer, &CrossHair::BrnrBtnCall);
        On(l ? screen.leftDoor : screen.rightDoor, pointer, &CrossHair::FridgeBtnCall);
    }
    // The engine is captured by reference and has to outlive the button. The check for a menu
    // scene is made at each press, so a scene registered after the kitchen was built is still
    // found.
    screen.salon->onClick.AddListener([&e] {
        // The main menu once there is one; until then the salon itself.
        e.scenes().Load(e.scenes().Has("MainMenu") ? "MainMenu" : "GamePlay");
    });
    const engine::AudioClipPtr click = sounds.click;
    // A new button has to be added to this list to make a sound. The entries are used without a
    // null check, so each of them must exist. The clip is captured by value, which keeps it alive
    // as long as the listeners.
    for (Button* b :
         {screen.crackEgg,  screen.chop,      screen.slice,   screen.endChop,    screen.pour,      screen.endPour,
          screen.scoop,     screen.endScoop,  screen.squeeze, screen.endSqueeze, screen.sauce,     screen.endSauce,
          screen.spread,    screen.endSpread, screen.beat,    screen.stopBeater, screen.rightKnob, screen.leftKnob,
          screen.rightDoor, screen.leftDoor,  screen.salon,   g.pickRight,       g.pickLeft})
        b->onClick.AddListener([clicks, click] { clicks->PlayOneShot(click, 0.6f); });

    // The view at the board, and which buttons show.
    GameObject* director = e.CreateObject("KitchenDirector");
    // KitchenView is given the walker, the camera's transform and the board's focus point,
    // together with the chopping and sauce actions, so it needs all of these to have been made
    // already.
    auto* view = director->AddComponent<KitchenView>();
    view->walker = player.controller;
    view->chop = R(chop);
    view->sauce = R(sauce);
    view->view = R(&player.camera->transform());
    view->focus = R(st.boardFocus);
    // Most actions come in pairs here: the component, such as chop, and the object of its button,
    // such as chopButton. An action added to the kitchen needs both, besides its connection above
    // and its places in the click and pad lists.
    auto* buttons = director->AddComponent<KitchenButtons>();
    buttons->hands = player.hands;
    buttons->arms = player.animator;
    buttons->rightPointer = R(&right);
    buttons->leftPointer = R(&left);
    buttons->eggs = R(eggs);
    buttons->chop = R(chop);
    buttons->pour = R(pour);
    buttons->scoop = R(scoop);
    buttons->bottle = R(bottle);
    buttons->sauce = R(sauce);
    buttons->spread = R(spread);
    buttons->beater = R(beater);
    // The board and the pizza are given as zones, while the other work is judged from the hands,
    // pointers and actions handed over above.
    buttons->board = R(st.boardZone);
    buttons->pizza = R(st.pizzaZone);
    buttons->walking = R(g.fpsControllerPanel);
    buttons->crackEgg = R(&screen.crackEgg->gameObject());
    buttons->chopButton = R(&screen.chop->gameObject());
    buttons->slice = R(&screen.slice->gameObject());
    buttons->endChop = R(&screen.endChop->gameObject());
    buttons->pourButton = R(&screen.pour->gameObject());
    buttons->endPour = R(&screen.endPour->gameObject());
    buttons->scoopButton = R(&screen.scoop->gameObject());
    buttons->endScoop = R(&screen.endScoop->gameObject());
    buttons->squeeze = R(&screen.squeeze->gameObject());
    buttons->endSqueeze = R(&screen.endSqueeze->gameObject());
    buttons->sauceButton = R(&screen.sauce->gameObject());
    buttons->endSauce = R(&screen.endSauce->gameObject());
    buttons->spreadButton = R(&screen.spread->gameObject());
    buttons->endSpread = R(&screen.endSpread->gameObject());
    buttons->beat = R(&screen.beat->gameObject());
    buttons->stopBeater = R(&screen.stopBeater->gameObject());
    buttons->rightDoorLabel = R(screen.rightDoorLabel);
    buttons->leftDoorLabel = R(screen.leftDoorLabel);

    // The recipe card and what each of its lines looks at.
    auto* card = screen.recipeCard->AddComponent<RecipeCard>();
    // Lines and ticks are added in the order the screen made them, so line and tick keep the same
    // place in both lists.
    for (engine::Text* t : screen.recipeLines) card->texts.emplace_back(t);
    for (GameObject* t : screen.recipeTicks) card->ticks.emplace_back(t);
    // The first value of each entry is the dish's transform, so the card follows the dish itself
    // and not the spot where it was built.
    card->mixingBowl = {R(&st.mixingBowl->transform()), 0.14f, 0.12f};
    card->plate = {R(&st.plate->transform()), 0.13f, 0.12f};
    card->dessertBowl = {R(&st.dessertBowl->transform()), 0.09f, 0.1f};
    card->pizza = {R(&st.pizza->transform()), 0.17f, 0.08f};
    card->milk = R(st.milk);
    card->sauce = R(st.sauceSpot);
    card->mixing = R(st.meter);
    // The knobs keep the order in which the stove made them.
    for (HearthBurner* k : st.knobs) card->knobs.emplace_back(k);
    card->fridge = R(st.fridge);
    // The card shares the click source, and the jingle is passed on separately as its own clip.
    card->source = R(clicks);
    card->jingle = sounds.jingle;

    // A game controller walks and picks as in the salon; A works the action
    // that shows (a stop before a start), X and Y each hand's knob or door,
    // B goes back to the salon.
    auto* pad = e.CreateObject("PadControls")->AddComponent<PadControls>();
    pad->walker = player.controller;
    pad->joystick = R(g.joystick);
    pad->pickLeft = R(g.pickLeft);
    pad->pickRight = R(g.pickRight);
    // Null buttons are skipped here, so a screen without one of the listed buttons can still be
    // wired to the pad.
    auto add = [](std::vector<Ref<GameObject>>& to, std::initializer_list<engine::Button*> buttons) {
        for (engine::Button* b : buttons)
            if (b) to.emplace_back(&b->gameObject());
    };
    // The order is the priority: the stops come first, then the starts, and the note's OK button
    // last. If StopBeater and Beat were both showing, StopBeater would be the earlier entry. A new
    // stop button belongs in the first group.
    add(pad->confirm, {screen.endChop, screen.endPour, screen.endScoop, screen.endSqueeze, screen.endSauce,
                       screen.endSpread, screen.stopBeater, screen.crackEgg, screen.chop, screen.slice, screen.pour,
                       screen.scoop, screen.squeeze, screen.sauce, screen.spread, screen.beat, g.noteOk});
    // X is the right hand's and Y the left's, with the knob ahead of the door in both lists.
    add(pad->xControls, {screen.rightKnob, screen.rightDoor});
    add(pad->yControls, {screen.leftKnob, screen.leftDoor});
    add(pad->backControls, {screen.salon});
}

}  // namespace salon::content
