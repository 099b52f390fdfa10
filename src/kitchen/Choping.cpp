/*
 * Runs a chopping session from the hand checks to the dropped stub. The start sequence validates
 * both hands, turns the player, blends the hands onto the two hand points, and then leaves Follow
 * and WatchRemainingSlices running. Each Slice press plays one Cut, which makes the food generate
 * a slice, and the session ends through EndChoping, either by a direct call or when the watcher
 * sees no slices left. The chopping flag and curFruit tie these sequences together, and the code
 * checks curFruit again after its waits because the food may vanish meanwhile.
 */
#include "src/kitchen/Choping.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "src/frontend/WarningText.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/Pickable.h"
#include "src/interaction/platform/FirstPersonController.h"
#include "src/kitchen/FruitInfo.h"
#include "src/kitchen/KitchenTrace.h"
#include "src/kitchen/Knife.h"

namespace salon {

using engine::GameObject;
using engine::Sequence;
using engine::Transform;

namespace {

// An unset or destroyed object is skipped, so scenes can leave some of the buttons unassigned.
void Show(const engine::Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}

void Warn(const char* text) {
    if (WarningText* w = WarningText::warning.get()) w->ShowWarning(text, 3.0f);
}

}  // namespace

void Choping::Awake() {
    fpsController = gameObject().GetComponentInParent<FirstPersonController>();
    myController = gameObject().GetComponent<ChefController>();
    anim = gameObject().GetComponent<engine::Animator>();
    // Parent and local positions are recorded here, before any chop changes the hierarchy;
    // SetOrignalHierarchy and ResetPos depend on these values.
    OrgParent = transform().parent();
    if (Cameras.size() > 0 && Cameras[0]) cam1Pos = Cameras[0]->localPosition();
    if (Cameras.size() > 1 && Cameras[1]) cam2Pos = Cameras[1]->localPosition();
    armPos = transform().localPosition();
    Show(endBtn, false);
}

void Choping::ShowPointers(bool shown) {
    Show(leftCrossHair, shown);
    Show(rightCrossHair, shown);
}

// ---------------------------------------------------------------- start

void Choping::StartChopingCall() { StartSequence(StartSequenceOfChopping()); }

Sequence Choping::StartSequenceOfChopping() {
    ChefController& c = *myController;
    Pickable* left = c.leftCurPicked.get();
    if (!left) {
        Warn("Pick Up Something In Your Left Hand To Chop");
        co_return;
    }
    FruitInfo* food = left->gameObject().GetComponent<FruitInfo>();
    if (!food) {
        Warn("You Have No Choppable Object In Your Left Hand");
        co_return;
    }
    curFruit = food;
    Pickable* right = c.curPicked.get();
    if (!right) {
        Warn("Pick Up Knife In Your Right Hand To Chop");
        co_return;
    }
    if (!right->gameObject().GetComponent<Knife>()) {
        Warn("You Do Not Have Knife In Your Right Hand");
        co_return;
    }

    fpsController->SetRotation(engine::Quat::Euler(0.0f, -90.0f, 0.0f));
    co_await engine::Seconds(0.5f);
    // Half a second has passed since the checks, so the controller or the food may be gone by now.
    if (!myController || !curFruit) co_return;

    // The right hand's point goes to the food's knife point before it becomes the hand's target,
    // so the blend heads for the right place from the start.
    rightHandPoint->SetPosition(curFruit->myKnifeIkPoint->position());
    c.leftStickTarget = leftHandPoint;
    c.rightStickTarget = rightHandPoint;
    // Blends left over from an earlier chop would pull the same weights against the new ones. They
    // were started on the hands controller, so they are stopped through it.
    c.StopSequence(one);
    c.StopSequence(two);
    c.StopSequence(three);
    c.StopSequence(four);
    one = c.StartSequence(c.LerpRightHandPositionWeight(1.0f, 1.0f, 0.01f));
    two = c.StartSequence(c.leftLerpValue(1.0f, 1.0f, 0.01f));
    three = c.StartSequence(c.LerpRightRWeight(1.0f, 1.0f, 0.01f));
    four = c.StartSequence(c.LerpLeftRWeight(1.0f, 1.0f, 0.01f));
    chopping = true;
    ShowPointers(false);
    curFruit->SliceCounter();
    Show(choppingBtn, false);
    Show(endBtn, true);
    slicesCut_ = 0;
    KitchenTrace(
        KitchenEvent("chop", "start").Str("food", curFruit->gameObject().name()).Int("slices", curFruit->NumOfSlices));
    // Any earlier follow, watch or cut ends here; this start carries on to
    // its end before it stops.
    StopAllSequences();
    StartSequence(Follow());
    StartSequence(WatchRemainingSlices());
    Invoke(&Choping::SetChoppingHierarchy, 0.1f, "SetChoppingHierarchy");
    Show(SliceBtn, true);
    for (const auto& o : OnChopControlsOff) Show(o, false);
}

Sequence Choping::Follow() {
    while (chopping) {
        ChefController& c = *myController;
        // Copied every frame, not once, because Cut moves the right hand's point after each slice.
        c.lPos = leftHandPoint->position();
        c.rPos = rightHandPoint->position();
        co_await engine::NextFrame();
    }
}

Sequence Choping::WatchRemainingSlices() {
    co_await engine::Until([this] { return !curFruit || curFruit->NumOfSlices == 0; });
    // Kept in a local because EndChoping stops this very sequence, which still runs on to its end,
    // and the food is needed after the drop. The order matters: the session closes, the stub
    // leaves the hand, and then the last slice is included.
    FruitInfo* food = curFruit.get();
    if (!food) co_return;
    EndChoping();
    DropInHandSlice();
    food->LastSliceInclusion();
}

// ---------------------------------------------------------------- cutting

void Choping::Slice() {
    if (!chopping || !curFruit) return;
    StartSequence(Cut());
}

Sequence Choping::Cut() {
    // Hidden until the cut is over, so a second press cannot start an overlapping stroke.
    Show(SliceBtn, false);
    slicePositionCont->PlayForward();
    sliceRotationCont->PlayForward();
    if (engine::AudioSource* s = source.get()) s->PlayOneShot(peelingClip);
    // The slice is made when the forward stroke finishes, not at the press.
    co_await engine::Seconds(slicePositionCont->duration);
    if (!curFruit) co_return;
    curFruit->GenerateSlice();
    ++slicesCut_;
    slicePositionCont->PlayReverse();
    sliceRotationCont->PlayReverse();
    co_await engine::Seconds(0.25f);
    if (!curFruit) co_return;
    // The food is shorter now, so its knife point has moved.
    rightHandPoint->SetPosition(curFruit->myKnifeIkPoint->position());
    Show(SliceBtn, true);
}

// ---------------------------------------------------------------- ending

void Choping::EndChoping() {
    // The hand targets stay set for 2 more seconds, so the blends back to 0 started below still
    // have something to blend away from.
    Invoke(&Choping::NullifyIK, 2.0f, "NullifyIK");
    ChefController& c = *myController;
    c.StopSequence(one);
    c.StopSequence(two);
    c.StopSequence(three);
    c.StopSequence(four);
    c.StartSequence(c.LerpRightHandPositionWeight(0.0f, 2.0f, 0.01f));
    c.StartSequence(c.leftLerpValue(0.0f, 2.0f, 0.01f));
    c.StartSequence(c.LerpRightRWeight(0.0f, 2.0f, 0.01f));
    c.StartSequence(c.LerpLeftRWeight(0.0f, 2.0f, 0.01f));
    chopping = false;
    ShowPointers(true);
    Show(choppingBtn, true);
    Show(endBtn, false);
    // Ends Follow, the watcher and any cut in progress. A cut stopped here never reaches its final
    // Show, so the slice button's state is settled below.
    StopAllSequences();
    SetOrignalHierarchy();
    Show(SliceBtn, false);
    for (const auto& o : OnChopControlsOff) Show(o, true);
    KitchenTrace(KitchenEvent("chop", "end")
                     .Str("food", curFruit ? curFruit->gameObject().name() : std::string())
                     .Int("made", slicesCut_)
                     .Int("remaining", curFruit ? curFruit->NumOfSlices : 0));
}

void Choping::NullifyIK() {
    ChefController& c = *myController;
    c.leftStickTarget = nullptr;
    c.rightStickTarget = nullptr;
}

void Choping::DropInHandSlice() {
    if (engine::Animator* a = anim.get()) a->SetBool("L_Grab", false);
    ChefController& c = *myController;
    if (FruitInfo* food = curFruit.get())
        if (Pickable* p = food->gameObject().GetComponent<Pickable>()) p->DropMe(1.0f);
    // Clearing both the flag and the reference leaves the left hand empty in the controller's
    // books, matching the drop above.
    c.leftHandOccupied = false;
    c.leftCurPicked = nullptr;
}

// ---------------------------------------------------------------- hierarchy

void Choping::SetChoppingHierarchy() {
    fpsController->holdCamera = true;
    for (const auto& cam : Cameras)
        if (Transform* t = cam.get()) t->SetParent(OrgParent.get(), true);
    transform().SetParent(nullptr, true);
}

void Choping::SetOrignalHierarchy() {
    // The arms go back under their old parent before the cameras go under the arms, which restores
    // the nesting that Awake saw.
    transform().SetParent(OrgParent.get(), true);
    for (const auto& cam : Cameras)
        if (Transform* t = cam.get()) t->SetParent(&transform(), true);
    fpsController->holdCamera = true;
    transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void Choping::ResetPos() {
    // The saved values are local to the walking parents, so they fit only once SetOrignalHierarchy
    // has put that nesting back. Either camera may be missing.
    transform().SetLocalPosition(armPos);
    if (Cameras.size() > 0 && Cameras[0]) Cameras[0]->SetLocalPosition(cam1Pos);
    if (Cameras.size() > 1 && Cameras[1]) Cameras[1]->SetLocalPosition(cam2Pos);
}

}  // namespace salon
