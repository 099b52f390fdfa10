#pragma once
// The kitchen screen's action buttons. A button shows only when a press
// would do something with what the hands hold (and, where the action goes
// where a pointer aims, while that pointer aims at something); the end
// button of an action that runs until stopped shows while it runs. A hand
// still reaching for what it picks up is offered nothing yet. Chopping
// shows its own slice and end buttons. The shown buttons stack up the right
// edge of the screen in a fixed order, so they never leave gaps.
//
// The pointers' knob and door buttons show while their pointer aims at a
// burner knob or a door; the door button says whether it opens or closes.
// While the hands work the board, the walking controls are put away.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace salon {
class BeaterController;
class BottleControl;
class ChefController;
class Choping;
class CrossHair;
class EggBreak;
class IngredientSpread;
class Pouring;
class SauceControl;
class ScoopControll;
}  // namespace salon

namespace salon::content {

class StationZone;

class KitchenButtons : public engine::Component {
public:
    engine::Ref<ChefController> hands;
    engine::Ref<engine::Animator> arms;
    engine::Ref<CrossHair> rightPointer;
    engine::Ref<CrossHair> leftPointer;
    engine::Ref<EggBreak> eggs;
    engine::Ref<Choping> chop;
    engine::Ref<Pouring> pour;
    engine::Ref<ScoopControll> scoop;
    engine::Ref<BottleControl> bottle;
    engine::Ref<SauceControl> sauce;
    engine::Ref<IngredientSpread> spread;
    engine::Ref<BeaterController> beater;
    engine::Ref<StationZone> board;
    engine::Ref<StationZone> pizza;
    engine::Ref<engine::GameObject> walking;  // the walking controls

    // The action buttons, bottom to top in the order they stack.
    engine::Ref<engine::GameObject> crackEgg, chopButton, slice, endChop, pourButton, endPour, scoopButton, endScoop,
        squeeze, endSqueeze, sauceButton, endSauce, spreadButton, endSpread, beat, stopBeater;
    float columnBottom = 250.0f;  // canvas units from the bottom edge
    float spacing = 84.0f;

    // The pointers' knob and door buttons and the doors' labels.
    engine::Ref<engine::Text> rightDoorLabel;
    engine::Ref<engine::Text> leftDoorLabel;

    void Update() override;

private:
    void ShowPointerButtons(CrossHair* pointer, engine::Text* doorLabel, bool free);
    void Stack();
};

}  // namespace salon::content
