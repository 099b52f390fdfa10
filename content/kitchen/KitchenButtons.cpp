#include "content/kitchen/KitchenButtons.h"

#include "content/kitchen/StationZone.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/CrossHair.h"
#include "src/kitchen/Beater.h"
#include "src/kitchen/BeaterController.h"
#include "src/kitchen/BottleControl.h"
#include "src/kitchen/Carrier.h"
#include "src/kitchen/Choping.h"
#include "src/kitchen/EggBreak.h"
#include "src/kitchen/EggBrokenShellReplace.h"
#include "src/kitchen/FruitInfo.h"
#include "src/kitchen/HearthBurner.h"
#include "src/kitchen/IngredientSpread.h"
#include "src/kitchen/IngredientToSpread.h"
#include "src/kitchen/KitchenHands.h"
#include "src/kitchen/Knife.h"
#include "src/kitchen/OpenningObject.h"
#include "src/kitchen/Pouring.h"
#include "src/kitchen/Sauce.h"
#include "src/kitchen/SauceControl.h"
#include "src/kitchen/Scoop.h"
#include "src/kitchen/ScoopControll.h"

namespace salon::content {

using engine::GameObject;

namespace {

void Show(const engine::Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

bool Aims(const CrossHair* p) { return p && p->gameObject().activeInHierarchy() && p->getHit().collider; }

bool Inside(const engine::Ref<StationZone>& z) { return z && z->playerInside(); }

// A hand is ready for an action on what it holds once the thing has
// settled in it, not while the hand is still reaching for it.
bool Ready(const ChefController& h, bool left) { return left ? h.leftHandOccupied : h.rightHandOccupied; }

// A hand is free for a knob or a door unless it is on its way to pick
// something up.
bool Free(const ChefController& h, bool left) {
    const bool reaching = (left ? h.leftCurPicked : h.curPicked) && !Ready(h, left);
    return !reaching;
}

}  // namespace

void KitchenButtons::Update() {
    const ChefController* h = hands.get();
    if (!h) return;
    const CrossHair* right = rightPointer.get();
    const CrossHair* left = leftPointer.get();
    const bool chopping = chop && chop->chopping;
    const bool saucing = sauce && sauce->saucing;
    const bool atBoard = chopping || saucing;
    Show(walking, !atBoard);

    // Eggs: a press that would send a hand, while no crack is under way.
    const auto* rightEgg = HeldWith<EggBrokenShellReplace>(h, false);
    const auto* leftEgg = HeldWith<EggBrokenShellReplace>(h, true);
    // Offered while a held egg is still whole (the hands would also go with
    // two empty shells, for nothing).
    const bool whole = (rightEgg && !rightEgg->broken) || (leftEgg && !leftEgg->broken);
    const bool rightGoes = rightEgg && !rightEgg->broken && Aims(right) && Ready(*h, false);
    const bool leftGoes = leftEgg && (rightEgg || !leftEgg->broken) && Aims(left) && Ready(*h, true);
    const bool cracking = arms && !arms->currentStateName().empty() && arms->currentStateName() != "Idle";
    Show(crackEgg, !atBoard && !cracking && whole && (rightGoes || leftGoes));

    // Chopping: at the board with food or a knife; the messages say what is missing.
    if (!chopping) {
        const bool materials = HeldWith<FruitInfo>(h, true) || HeldWith<Knife>(h, false);
        Show(chopButton, !saucing && Inside(board) && materials && Free(*h, false) && Free(*h, true));
        Show(slice, false);
        Show(endChop, false);
    }

    // Pouring from a jug or a pack.
    const bool pouring = pour && (pour->RightHandStillPouring || pour->LeftHandStillPouring);
    // Each action takes the right hand's thing first, so that is the hand to look at.
    auto ready = [&](bool heldRight, bool heldLeft) {
        return heldRight ? Aims(right) && Ready(*h, false) : heldLeft && Aims(left) && Ready(*h, true);
    };
    const bool carrier = ready(HeldWith<Carrier>(h, false), HeldWith<Carrier>(h, true));
    Show(pourButton, !atBoard && !pouring && carrier);
    Show(endPour, !atBoard && pouring);

    // Scooping.
    const bool scooping = scoop && (scoop->RightHandScoobing || scoop->LeftHandScoobing ||
                                    scoop->RightHandStillPouring || scoop->LeftHandStillPouring);
    const bool scoopHeld = ready(HeldWith<Scoop>(h, false), HeldWith<Scoop>(h, true));
    Show(scoopButton, !atBoard && !scooping && scoopHeld);
    Show(endScoop, !atBoard && scooping);

    // Sauce: squeezed where a pointer aims, or at the board.
    const bool squeezing = bottle && (bottle->RightHandStillPouring || bottle->LeftHandStillPouring);
    // Saucing at the board takes the left hand's bottle first.
    const bool bottleHeld = HeldWith<Sauce>(h, true) ? Ready(*h, true) : HeldWith<Sauce>(h, false) && Ready(*h, false);
    const bool bottleAims = ready(HeldWith<Sauce>(h, false), HeldWith<Sauce>(h, true));
    Show(squeeze, !atBoard && !squeezing && bottleAims);
    Show(endSqueeze, !atBoard && squeezing);
    Show(sauceButton, !atBoard && !squeezing && bottleHeld && Inside(board));
    Show(endSauce, saucing);

    // Spreading over the pizza.
    const bool spreading = spread && spread->spreading;
    const bool shaker = HeldWith<IngredientToSpread>(h, true)
                            ? Ready(*h, true)
                            : HeldWith<IngredientToSpread>(h, false) && Ready(*h, false);
    Show(spreadButton, !atBoard && !spreading && shaker && Inside(pizza));
    Show(endSpread, !atBoard && spreading);

    // The beater: started (or moved to a new aim) and stopped.
    const Beater* rightBeater = HeldWith<Beater>(h, false);
    const Beater* leftBeater = HeldWith<Beater>(h, true);
    const bool running = (rightBeater && rightBeater->BeaterRunning) || (leftBeater && leftBeater->BeaterRunning);
    // A running beater's hand is out at the bowl; a press moves it to the new aim.
    const bool beaterReady = (rightBeater && Aims(right) && (running || Ready(*h, false))) ||
                             (leftBeater && Aims(left) && (running || Ready(*h, true)));
    Show(beat, !atBoard && beaterReady);
    Show(stopBeater, !atBoard && running);

    ShowPointerButtons(rightPointer.get(), rightDoorLabel.get(), Free(*h, false));
    ShowPointerButtons(leftPointer.get(), leftDoorLabel.get(), Free(*h, true));
    Stack();
}

void KitchenButtons::ShowPointerButtons(CrossHair* pointer, engine::Text* doorLabel, bool free) {
    if (!pointer) return;
    const engine::Collider* aimed =
        pointer->gameObject().activeInHierarchy() ? pointer->getHit().collider.get() : nullptr;
    const HearthBurner* knob = aimed ? aimed->gameObject().GetComponent<HearthBurner>() : nullptr;
    const OpenningObject* door = aimed ? aimed->gameObject().GetComponentInParent<OpenningObject>() : nullptr;
    Show(pointer->BrnrBtn, free && knob && !knob->Processing && !knob->goingToTurn);
    Show(pointer->FridgeBtn, free && door != nullptr);
    if (door && doorLabel) doorLabel->text = door->Info.FridgeOpened ? "Close" : "Open";
}

void KitchenButtons::Stack() {
    float y = columnBottom;
    for (const engine::Ref<GameObject>* b :
         {&crackEgg, &chopButton, &slice, &endChop, &pourButton, &endPour, &scoopButton, &endScoop, &squeeze,
          &endSqueeze, &sauceButton, &endSauce, &spreadButton, &endSpread, &beat, &stopBeater}) {
        GameObject* g = b->get();
        if (!g || !g->activeSelf()) continue;
        if (auto* rt = g->GetComponent<engine::RectTransform>()) rt->anchoredPosition.y = y;
        y += spacing;
    }
}

}  // namespace salon::content
