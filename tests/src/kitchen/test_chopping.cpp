// Chopping: the start checks and their messages, the slice count, the cuts
// and the bunch they gather in, the hierarchy switch, and carrying the bunch.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/Rigidbody.h"
#include "src/interaction/platform/ArmsRig.h"
#include "src/kitchen/Choping.h"
#include "src/kitchen/FruitInfo.h"
#include "src/kitchen/Ingredient.h"
#include "src/kitchen/Knife.h"
#include "tests/src/kitchen/KitchenScene.h"

namespace salon::testing {
namespace {

using engine::GameObject;
using engine::Vec3;

// A board to the player's left with a point for each hand, the buttons that chopping shows and
// hides, and factories for food and knives. The tests fill both hands by real reaches, start
// chopping, and then check the result against the clock, because most changes come some time after
// the call.
class Chopping : public KitchenScene {
protected:
    void SetUp() override {
        BuildKitchen([&] {
            GameObject* board = engine.CreateObject("BoardPoints");
            // Straight along -x from the player, which is why facing the board means a yaw of 270
            // degrees.
            board->transform().SetPosition({-0.8f, 1.2f, 0.0f});
            leftPoint = &engine.CreateObject("LeftHandPoint", &board->transform())->transform();
            leftPoint->SetLocalPosition({0.0f, 0.0f, 0.15f});
            GameObject* stroke = engine.CreateObject("KnifeStroke", &board->transform());
            // The knife hand's point hangs under the stroke object, so the two tweens carry the
            // hand down 0.05 and tilt it 20 degrees without touching the point's own local
            // position.
            rightPoint = &engine.CreateObject("RightHandPoint", &stroke->transform())->transform();
            auto* move = stroke->AddComponent<engine::TweenPosition>();
            move->from = {0, 0, 0};
            move->to = {0, -0.05f, 0};
            move->duration = 0.2f;
            move->ignoreTimeScale = false;
            auto* turn = stroke->AddComponent<engine::TweenRotation>();
            turn->from = {0, 0, 0};
            turn->to = {20, 0, 0};
            turn->duration = 0.2f;
            turn->ignoreTimeScale = false;
            chopBtn = engine.CreateObject("ChopButton");
            endBtn = engine.CreateObject("EndChopButton");
            sliceBtn = engine.CreateObject("SliceButton");
            // Only the slice button is hidden here. The end button is left active on purpose of
            // the check that Choping hides it by itself.
            sliceBtn->SetActive(false);
            walking = engine.CreateObject("WalkingControls");

            chop = player.arms->AddComponent<Choping>();
            chop->leftHandPoint = leftPoint;
            chop->rightHandPoint = rightPoint;
            chop->choppingBtn = chopBtn;
            chop->endBtn = endBtn;
            chop->SliceBtn = sliceBtn;
            chop->OnChopControlsOff.emplace_back(walking);
            chop->leftCrossHair = &player.leftPointer->gameObject();
            chop->rightCrossHair = &player.rightPointer->gameObject();
            chop->slicePositionCont = move;
            chop->sliceRotationCont = turn;
            // The cameras are looked up under the arms, where the kitchen scene made them.
            // Chopping has to move them out and back, so it needs its own list of them.
            for (const char* name : {"Camera1", "Camera2"})
                chop->Cameras.emplace_back(player.arms->transform().Find(name));
        });
    }
    FruitInfo* Food(const std::string& name, int thicknesses) {
        FruitInfo* food = nullptr;
        engine.Build([&] {
            Pickable* p = Item(name, true);
            // The length is a whole number of slice thicknesses: 5 give a z scale of 1.0. One
            // thickness always stays behind as the stub, so 5 yield 4 slices and 2 yield 1.
            p->transform().SetLocalScale({1, 1, 0.2f * static_cast<float>(thicknesses)});
            food = p->gameObject().AddComponent<FruitInfo>();
            food->sliceZScale = 0.2f;
            food->ingredientName = "Chopped " + name;
            GameObject* end = engine.CreateObject("SliceMarker", &p->transform());
            // Half the length of the 0.08 box, so the marker sits on its end face. As a child it
            // scales with the food: at z scale 0.4 it is 0.016 from the centre, and it moves
            // inward with each cut.
            end->transform().SetLocalPosition({0, 0, 0.04f});
            food->sliceTrans = &end->transform();
            GameObject* knifePoint = engine.CreateObject("KnifePoint", &p->transform());
            knifePoint->transform().SetLocalPosition({0, 0.05f, 0.03f});
            food->myKnifeIkPoint = &knifePoint->transform();
            food->Slice = engine::Template{"Slice", [](engine::Engine& e) {
                                               GameObject* s = e.CreateObject("Slice");
                                               s->AddComponent<engine::BoxCollider>()->SetSize({0.08f, 0.08f, 0.02f});
                                               // Without gravity a slice is not pulled down while
                                               // it waits to join the bunch, so the tests need no
                                               // floor under the board.
                                               s->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
                                               return s;
                                           }};
            for (bool left : {true, false}) {
                engine::Transform* hand = (left ? player.rig->LeftHand : player.rig->RightHand).get();
                // One hidden model under each hand. Carrying the bunch shows the one that belongs
                // to the holding hand, so both must be set.
                GameObject* model = engine.CreateObject(left ? "ChoppedInLeftHand" : "ChoppedInRightHand", hand);
                model->SetActive(false);
                (left ? food->ChoppedObjectInPlayerLeftHand : food->ChoppedObjectInPlayerRightHand) = model;
            }
        });
        Step();
        return food;
    }
    Pickable* KnifeItem(bool knife) {
        Pickable* k = nullptr;
        engine.Build([&] {
            k = Item(knife ? "Knife" : "Spoon", false);
            // The spoon is the same pickable without the Knife component, so the right hand check
            // has to look for the component and cannot pass on an occupied hand alone.
            if (knife) k->gameObject().AddComponent<Knife>();
        });
        Step();
        return k;
    }
    // Presses slice and waits out the cut.
    void Cut() {
        chop->Slice();
        // Longer than the 0.2 second stroke, so the next press does not fall into a cut that is
        // still running.
        StepSeconds(0.5f);
    }
    std::vector<GameObject*> Slices() const {
        std::vector<GameObject*> out;
        // The exact name keeps out SliceMarker and SliceButton. The tests read the result as being
        // in order of cutting, with the newest slice at the back.
        for (const auto& o : engine.objects())
            if (o->name() == "Slice" && o->activeInHierarchy()) out.push_back(o.get());
        return out;
    }

    Choping* chop = nullptr;
    engine::Transform* leftPoint = nullptr;
    engine::Transform* rightPoint = nullptr;
    GameObject *chopBtn = nullptr, *endBtn = nullptr, *sliceBtn = nullptr, *walking = nullptr;
};

TEST_F(Chopping, EachMissingPieceHasItsMessageAndChoppingStaysIdle) {
    EXPECT_FALSE(endBtn->activeSelf()) << "hidden from the start";
    struct Case {
        const char* name;
        bool leftFood, leftOther, rightKnife, rightOther;
        const char* message;
    };
    const Case cases[] = {
        {"left hand empty, knife on the right", false, false, true, false,
         "Pick Up Something In Your Left Hand To Chop"},
        {"something not choppable on the left", false, true, true, false,
         "You Have No Choppable Object In Your Left Hand"},
        {"food on the left, right hand empty", true, false, false, false, "Pick Up Knife In Your Right Hand To Chop"},
        {"food on the left, no knife on the right", true, false, false, true,
         "You Do Not Have Knife In Your Right Hand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one toast, so those of the case before must not be counted.
        engine::Trace::ClearCaptured();
        FruitInfo* food = nullptr;
        if (c.leftFood) {
            food = Food("Tomato", 5);
            ASSERT_TRUE(Hold(true, food->gameObject().GetComponent<Pickable>()));
        }
        if (c.leftOther) ASSERT_TRUE(Hold(true, Item("Cup", true)));
        if (c.rightKnife || c.rightOther) ASSERT_TRUE(Hold(false, KnifeItem(c.rightKnife)));
        chop->StartChopingCall();
        // The hands would go to the board after half a second. Waiting a full second shows that
        // chopping was refused and not merely still to come.
        StepSeconds(1.0f);
        EXPECT_TRUE(TracedWith("toast", {{"text", c.message}}));
        EXPECT_EQ(Traced("toast").size(), 1u);
        EXPECT_FALSE(chop->chopping);
        EXPECT_EQ(hands().leftStickTarget.get(), nullptr);
        // In the first two cases there is no food, so this expects null; in the last two the food
        // is found even though the right hand then fails its check.
        EXPECT_EQ(chop->curFruit.get(), food) << "the food is remembered as soon as it is found";
        // The held objects are destroyed and both hands emptied, so the next case fills them
        // afresh. The pause at the end lets the hands come to rest first.
        for (Pickable* p : {hands().curPicked.get(), hands().leftCurPicked.get()})
            if (p) engine::Destroy(&p->gameObject());
        hands().DropRightHandObjectBackToPosition();
        hands().DropLeftHandObjectBackToPosition();
        chop->curFruit = nullptr;
        StepSeconds(3.0f);
    }
}

TEST_F(Chopping, FiveThicknessesGiveFourSlicesThenTheBunchBecomesOnePickable) {
    FruitInfo* food = Food("Tomato", 5);
    Pickable* foodPick = food->gameObject().GetComponent<Pickable>();
    ASSERT_TRUE(Hold(true, foodPick));
    ASSERT_TRUE(Hold(false, KnifeItem(true)));
    // Kept now, because the arms lose their parent during chopping and must get this same one
    // back.
    engine::Transform* orgParent = player.arms->transform().parent();

    chop->StartChopingCall();
    EXPECT_NEAR(player.body->transform().eulerAngles().y, 270.0f, 0.01f) << "turned to the board at once";
    // Together with the next step this brackets the delay: 0.45 seconds is too early, 0.55 is past
    // it.
    StepSeconds(0.45f);
    EXPECT_FALSE(chop->chopping) << "the hands go after half a second";
    StepSeconds(0.1f);
    ASSERT_TRUE(chop->chopping);
    EXPECT_EQ(food->NumOfSlices, 4);
    EXPECT_EQ(hands().leftStickTarget.get(), leftPoint);
    EXPECT_EQ(hands().rightStickTarget.get(), rightPoint);
    EXPECT_FALSE(player.leftPointer->gameObject().activeSelf());
    EXPECT_FALSE(chopBtn->activeSelf());
    EXPECT_TRUE(endBtn->activeSelf());
    EXPECT_TRUE(sliceBtn->activeSelf());
    EXPECT_FALSE(walking->activeSelf());
    StepSeconds(0.15f);
    EXPECT_EQ(player.arms->transform().parent(), nullptr) << "the arms stay at the board";
    // The cameras go to the arms' former parent, so they stay with the player while the arms are
    // left at the board.
    for (const auto& cam : chop->Cameras) EXPECT_EQ(cam->parent(), orgParent);
    EXPECT_TRUE(player.controller->holdCamera);

    const float z = food->transform().localScale().z;
    for (int i = 0; i < 3; ++i) Cut();
    EXPECT_EQ(Slices().size(), 3u);
    // Three cuts of 0.2 each take 0.6 off the length, from 1.0 to 0.4. The fourth leaves 0.2, a
    // single thickness, which is not cut again.
    EXPECT_NEAR(food->transform().localScale().z, z - 0.6f, 1e-5f);
    EXPECT_TRUE(chop->chopping);
    EXPECT_LT(Vec3::Distance(rightPoint->position(), food->myKnifeIkPoint->position()), 0.01f)
        << "the knife hand follows the shorter food";

    // The last cut ends chopping by itself and drops the stub into the bunch.
    Cut();
    EXPECT_FALSE(chop->chopping);
    EXPECT_EQ(Slices().size(), 4u);
    // The stub leaves the hand with its occupied flag and grab pose cleared together. A leftover
    // flag would keep the left hand from counting as free for the next pick.
    EXPECT_EQ(hands().leftCurPicked.get(), nullptr);
    EXPECT_FALSE(hands().leftHandOccupied);
    EXPECT_FALSE(player.animator->GetBool("L_Grab"));
    ASSERT_TRUE(food->ChoppedPieces);
    EXPECT_EQ(food->transform().parent(), &food->ChoppedPieces->transform());
    // The stub loses its Pickable tag, since from here on it belongs to the bunch, which gets the
    // tag instead.
    EXPECT_EQ(food->gameObject().tag(), "Untagged");
    EXPECT_EQ(player.arms->transform().parent(), orgParent);
    for (const auto& cam : chop->Cameras) EXPECT_EQ(cam->parent(), &player.arms->transform());
    EXPECT_TRUE(chopBtn->activeSelf());
    EXPECT_FALSE(endBtn->activeSelf());
    EXPECT_FALSE(sliceBtn->activeSelf());
    EXPECT_TRUE(walking->activeSelf());
    EXPECT_TRUE(player.leftPointer->gameObject().activeSelf());
    EXPECT_EQ(hands().leftStickTarget.get(), leftPoint) << "the hands let go two seconds later";

    // The bunch becomes a pickable only after a delay, so it is checked 1.6 seconds later. The
    // hands are still due to let go, which the next half second covers.
    StepSeconds(1.6f);
    GameObject& bunch = *food->ChoppedPieces;
    EXPECT_EQ(bunch.name(), "Chopped Tomato");
    EXPECT_EQ(bunch.tag(), "Pickable");
    ASSERT_TRUE(food->pickable);
    EXPECT_EQ(food->pickable->holdAnimationIndex, 2);
    EXPECT_EQ(food->pickable->holdChildIndex, 12);
    Ingredient* ingredient = bunch.GetComponent<Ingredient>();
    ASSERT_NE(ingredient, nullptr);
    // The ingredient is added but switched off. It is enabled once the bunch has been carried and
    // put down.
    EXPECT_FALSE(ingredient->enabled());
    EXPECT_EQ(ingredient->name, "Chopped Tomato");
    EXPECT_TRUE(TracedWith("dialogue", {{"line", "Place Chopped Tomato In Plate"}}));
    StepSeconds(0.5f);
    EXPECT_EQ(hands().leftStickTarget.get(), nullptr);
    EXPECT_EQ(hands().rightStickTarget.get(), nullptr);
    EXPECT_EQ(KitchenLines({{"event", "slice"}}), 4);
}

TEST_F(Chopping, EachSliceJoinsTheBunchOnlyAfterItHasFallenAWhile) {
    FruitInfo* food = Food("Cucumber", 6);
    ASSERT_TRUE(Hold(true, food->gameObject().GetComponent<Pickable>()));
    ASSERT_TRUE(Hold(false, KnifeItem(true)));
    chop->StartChopingCall();
    StepSeconds(0.7f);
    Cut();
    Cut();
    const std::vector<GameObject*> two = Slices();
    ASSERT_EQ(two.size(), 2u);
    // The first slice was cut a second ago and the second half a second ago; neither has joined
    // yet.
    for (GameObject* s : two) EXPECT_EQ(s->transform().parent(), nullptr) << "both still falling alone";
    // Now 1.4 seconds have passed since the first press and 0.9 since the second, so only the
    // first has joined. Each slice therefore runs its own wait, and the next 0.6 seconds bring the
    // second in too.
    StepSeconds(0.4f);
    EXPECT_EQ(two[0]->transform().parent(), &food->ChoppedPieces->transform());
    EXPECT_EQ(two[1]->transform().parent(), nullptr);
    StepSeconds(0.6f);
    EXPECT_EQ(two[1]->transform().parent(), &food->ChoppedPieces->transform());
    Cut();
    EXPECT_EQ(Slices().back()->transform().parent(), &food->ChoppedPieces->transform()) << "later ones join at once";
    // The body is removed on joining; with one left, physics could move a slice on its own away
    // from the bunch it is parented to.
    for (GameObject* s : two) EXPECT_EQ(s->GetComponent<engine::Rigidbody>(), nullptr) << "lying still";

    // Ended early: the food stays in hand, shorter, and counts on from there.
    chop->EndChoping();
    StepSeconds(2.5f);
    EXPECT_EQ(hands().leftCurPicked.get(), food->gameObject().GetComponent<Pickable>());
    // Only finishing the food makes the bunch pickable, so ending early leaves this unset and the
    // food still in hand.
    EXPECT_FALSE(food->pickable);
    // The count is taken from the present length: 6 thicknesses less 3 cuts leave 3, of which 2
    // can still be sliced.
    food->SliceCounter();
    EXPECT_EQ(food->NumOfSlices, 2);
}

TEST_F(Chopping, TheCarriedBunchShrinksIntoTheModelOfTheHandThatHoldsIt) {
    FruitInfo* food = Food("Tomato", 2);
    ASSERT_TRUE(Hold(true, food->gameObject().GetComponent<Pickable>()));
    ASSERT_TRUE(Hold(false, KnifeItem(true)));
    chop->StartChopingCall();
    StepSeconds(0.7f);
    // Two thicknesses give a single slice, so this one cut also ends the chopping.
    Cut();
    // Long enough for the bunch to become pickable and for both hands to let go of the board. A
    // reach begun earlier would compete with them.
    StepSeconds(4.0f);
    ASSERT_TRUE(food->pickable);
    hands().DropRightHandObjectBackToPosition();
    GameObject& bunch = *food->ChoppedPieces;
    // The bunch lies at the board, so it is moved to the spot where left hand items are placed,
    // within easy reach.
    bunch.transform().SetPosition({-0.26f, 1.25f, 0.6f});
    ASSERT_TRUE(Hold(true, food->pickable.get()));
    StepSeconds(0.3f);
    // The bunch stays active and is only scaled down, so it is still the object being held while
    // the model in the hand is what shows.
    EXPECT_EQ(bunch.transform().localScale(), Vec3(0.1f, 0.1f, 0.1f));
    EXPECT_TRUE(food->ChoppedObjectInPlayerLeftHand->activeSelf());
    EXPECT_FALSE(food->ChoppedObjectInPlayerRightHand->activeSelf());
    EXPECT_FALSE(bunch.GetComponent<Ingredient>()->enabled()) << "carried, not lying in a dish";
    food->pickable->DropMe();
    StepSeconds(0.3f);
    // Dropping undoes the swap: full size again, model hidden, and the ingredient enabled now that
    // the bunch is out of the hand.
    EXPECT_EQ(bunch.transform().localScale(), Vec3::one());
    EXPECT_FALSE(food->ChoppedObjectInPlayerLeftHand->activeSelf());
    EXPECT_TRUE(bunch.GetComponent<Ingredient>()->enabled());
}

}  // namespace
}  // namespace salon::testing
