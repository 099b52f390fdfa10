// Burner knobs, doors, the beater and the mixing look, started as the
// player starts them: the pointers' burner and door buttons, and the beater
// button.

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/CrossHair.h"
#include "src/kitchen/Beater.h"
#include "src/kitchen/BeaterController.h"
#include "src/kitchen/FridgeOpener.h"
#include "src/kitchen/HearthBurner.h"
#include "src/kitchen/Mixable.h"
#include "src/kitchen/OpenningObject.h"
#include "tests/src/kitchen/KitchenScene.h"

namespace salon::testing {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

// One knob floats in front of the worktop with a grip for each hand and an unlit flame. The tests
// press a pointer's burner button and then step time until the hand reaches the knob, so the turn
// comes from the touch and not from the press itself.
class Burner : public KitchenScene {
protected:
    void SetUp() override {
        BuildKitchen([&] {
            GameObject* k = engine.CreateObject("Knob");
            // The worktop is centred at z 1.2 and 0.2 deep, so its front face lies at 1.1. At 0.8
            // the knob hangs 0.3 nearer to the player, clear of the worktop.
            k->transform().SetPosition({0.0f, 1.6f, 0.8f});
            // This is the off position. The tests measure their angles from it: on is the same yaw
            // with 90 degrees of pitch added.
            k->transform().SetLocalEulerAngles({0, -180, 0});
            auto* zone = k->AddComponent<engine::SphereCollider>();
            zone->SetRadius(0.06f);
            zone->SetIsTrigger(true);
            knob = k->AddComponent<HearthBurner>();
            for (bool left : {false, true}) {
                // The grips are free objects, not children of the knob. They do not turn with it,
                // and a test that moves the knob must move the grip too.
                GameObject* grip = engine.CreateObject(left ? "LeftGrip" : "RightGrip");
                grip->transform().SetPosition(k->transform().position());
                (left ? knob->leftIkPos : knob->IkPos) = &grip->transform();
            }
            fire = engine.CreateObject("Flame", &k->transform());
            // Unlit before the first turn, so a burning flame in a test can only come from the
            // knob.
            fire->SetActive(false);
            knob->Fire = fire;
        });
    }
    HearthBurner* knob = nullptr;
    GameObject* fire = nullptr;
};

TEST_F(Burner, ASentHandTurnsTheKnobAQuarterTurnAndTheFlameFollowsTheTurn) {
    int on = 0, off = 0;
    knob->OnBurnerON.AddListener([&] { ++on; });
    knob->OnBurnerOff.AddListener([&] { ++off; });
    player.rightPointer->BrnrBtnCall();
    EXPECT_TRUE(knob->goingToTurn);
    EXPECT_EQ(hands().rightStickTarget.get(), knob->IkPos.get());
    // The hand needs time to arrive, so the wait is for the turn to begin, with a limit of three
    // seconds. State and the event change at this moment, while the flame waits for the end of the
    // turn.
    ASSERT_TRUE(StepUntil([&] { return knob->Processing; }, 3.0f));
    EXPECT_TRUE(knob->State);
    EXPECT_EQ(on, 1) << "the event comes as the turn begins";
    EXPECT_FALSE(fire->activeSelf());
    EXPECT_TRUE(hands().brunerGrabed);
    // Half a second at 90 degrees a second gives 45 degrees. The tolerance of 3 allows for the
    // frames between the touch and the first check.
    StepSeconds(0.5f);
    EXPECT_NEAR(Quat::Angle(knob->transform().localRotation(), Quat::Euler(0, -180, 0)), 45.0f, 3.0f)
        << "90 degrees a second";
    EXPECT_FALSE(fire->activeSelf());
    // The 45 degrees left take another half second, well inside the limit of one second.
    ASSERT_TRUE(StepUntil([&] { return !knob->Processing; }, 1.0f));
    EXPECT_LT(Quat::Angle(knob->transform().localRotation(), Quat::Euler(90, -180, 0)), 0.1f);
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_FALSE(knob->goingToTurn);
    EXPECT_EQ(on, 1);
    StepSeconds(1.5f);
    EXPECT_EQ(hands().rightStickTarget.get(), nullptr) << "the hand has let go";
    EXPECT_FALSE(hands().brunerGrabed);

    // The same knob again, with the left hand: off.
    player.leftPointer->BrnrBtnCall();
    EXPECT_EQ(hands().leftStickTarget.get(), knob->leftIkPos.get());
    // Waiting on Processing would end at once here, because it is still false until the left hand
    // arrives. goingToTurn is set by the press and cleared when the turn is over, so it covers the
    // reach and the turn together.
    ASSERT_TRUE(StepUntil([&] { return !knob->goingToTurn; }, 4.0f));
    EXPECT_FALSE(knob->State);
    EXPECT_FALSE(fire->activeSelf());
    EXPECT_EQ(off, 1);
    EXPECT_EQ(on, 1);
    EXPECT_LT(Quat::Angle(knob->transform().localRotation(), Quat::Euler(0, -180, 0)), 0.1f);
    EXPECT_TRUE(TracedWith("kitchen", {{"action", "burner"}, {"event", "state"}}));
}

TEST_F(Burner, TouchesOfAHandThatWasNotSentOrDuringATurnAreIgnored) {
    // A hand brushing the knob unsent.
    hands().rightStickTarget = knob->IkPos;
    // Target and weight are set directly, without the button, so the hand goes to the knob while
    // goingToTurn stays false. That flag is what tells a sent hand from a passing one.
    hands().rightHandPWeight = 1.0f;
    StepSeconds(0.5f);
    EXPECT_FALSE(knob->Processing);
    EXPECT_FALSE(knob->State);
    // The hand is taken back and given half a second to leave, so the press below starts with a
    // new reach and not with a hand already on the knob.
    hands().rightStickTarget = nullptr;
    hands().rightHandPWeight = 0.0f;
    StepSeconds(0.5f);

    player.rightPointer->BrnrBtnCall();
    ASSERT_TRUE(StepUntil([&] { return knob->Processing; }, 3.0f));
    // A second touch while it turns (the left hand sent as well).
    knob->goingToTurn = true;
    // With goingToTurn raised again by the line above, the flag cannot be the reason the left hand
    // is refused; only the turn in progress can.
    player.leftPointer->BrnrBtnCall();
    StepSeconds(1.5f);
    // Each accepted touch flips State, so a second one would have left it false.
    EXPECT_TRUE(knob->State) << "turned once, not back";
}

TEST_F(Burner, AHandThatCannotReachTheKnobComesBack) {
    knob->transform().SetPosition({0.0f, 1.6f, 1.45f});
    // The knob is now behind the worktop, whose back face is at z 1.3, and its grip is moved
    // separately since it does not follow the knob.
    knob->IkPos->SetPosition({0.0f, 1.6f, 3.5f});  // its grip far behind the worktop
    player.rightPointer->BrnrBtnCall();
    StepSeconds(3.0f);
    // After 3 seconds the hand is still trying, and by 5.5 seconds it has given up, so the time
    // limit lies between the two.
    EXPECT_EQ(hands().rightStickTarget.get(), knob->IkPos.get());
    StepSeconds(2.5f);
    EXPECT_EQ(hands().rightStickTarget.get(), nullptr);
    // The weight fades out after the target is cleared, hence a small bound and not zero.
    // goingToTurn must be cleared as well, or a later brush against the knob would count as a sent
    // hand.
    EXPECT_LT(hands().rightHandPWeight, 0.15f);
    EXPECT_FALSE(knob->goingToTurn);
    EXPECT_FALSE(knob->State);
}

// A fridge whose door is a tween on a hinge. The pointers find it through the cabinet's collider,
// the opener on the arms sends the hand, and the door changes its state and swings partway through
// the reach.
class Doors : public KitchenScene {
protected:
    void SetUp() override {
        BuildKitchen([&] {
            opener = player.arms->AddComponent<FridgeOpener>();
            for (CrossHair* p : {player.leftPointer.get(), player.rightPointer.get()}) p->fridgeOpener = opener;
            // The fridge's cabinet stays in aim; its door swings on a hinge.
            GameObject* d = engine.CreateObject("Fridge");
            d->transform().SetPosition({0.2f, 1.0f, 0.9f});
            door = d->AddComponent<OpenningObject>();
            GameObject* cabinet = engine.CreateObject("Cabinet", &d->transform());
            // In world space this is (0, 1.6, 1.0), in front of the worktop, so both pointers hit
            // the cabinet. It is not under the hinge, so the aim holds while the door is open.
            cabinet->transform().SetLocalPosition({-0.2f, 0.6f, 0.1f});
            cabinet->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.3f, 0.05f});
            hinge = engine.CreateObject("Hinge", &d->transform());
            GameObject* panel = engine.CreateObject("DoorPanel", &hinge->transform());
            panel->transform().SetLocalPosition({-0.2f, 0.6f, -0.1f});
            auto* swing = hinge->AddComponent<engine::TweenRotation>();
            swing->from = {0, 0, 0};
            swing->to = {0, -100, 0};
            swing->duration = 0.5f;
            swing->ignoreTimeScale = false;
            // Disabled at first, so the hinge rests at the closed angle until the door is used.
            swing->SetEnabled(false);
            door->Info.FridgeDoorTween = swing;
            for (bool closing : {false, true}) {
                // Both grips ride on the panel and move with the swing. They are separate objects
                // so the test can tell which one a hand was sent to.
                GameObject* grip = engine.CreateObject(closing ? "CloseGrip" : "OpenGrip", &panel->transform());
                (closing ? door->Info.ClosingIkPos : door->Info.IKPos) = &grip->transform();
            }
            tagged = engine.CreateObject("FridgeInside");
            door->Info.ClosingTagObject = tagged;
        });
    }
    FridgeOpener* opener = nullptr;
    OpenningObject* door = nullptr;
    GameObject* hinge = nullptr;
    GameObject* tagged = nullptr;
};

TEST_F(Doors, OpenWithOneHandCloseWithTheOtherEachTimeWithItsOwnGrip) {
    int opened = 0, closed = 0;
    door->OnOpen.AddListener([&] { ++opened; });
    door->OnClose.AddListener([&] { ++closed; });
    ASSERT_EQ(player.leftPointer->getHit().collider->gameObject().name(), "Cabinet");
    player.leftPointer->FridgeBtnCall();
    EXPECT_EQ(hands().leftStickTarget.get(), door->Info.IKPos.get());
    // The checks at 0.9 and 1.1 seconds bracket the moment the door changes, about one second
    // after the button.
    StepSeconds(0.9f);
    EXPECT_FALSE(door->Info.FridgeOpened);
    StepSeconds(0.2f);
    EXPECT_TRUE(door->Info.FridgeOpened);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(tagged->tag(), "Fridge");
    StepSeconds(0.6f);
    // A turn of -100 degrees reads back as 360 - 100 = 260. The swing takes 0.5 seconds from about
    // 1.0, so it is over by 1.7.
    EXPECT_NEAR(hinge->transform().localEulerAngles().y, 260.0f, 0.5f) << "swung open";
    StepSeconds(0.3f);
    EXPECT_EQ(hands().leftStickTarget.get(), nullptr) << "two seconds after the button";

    player.rightPointer->FridgeBtnCall();
    EXPECT_EQ(hands().rightStickTarget.get(), door->Info.ClosingIkPos.get());
    StepSeconds(1.1f);
    EXPECT_FALSE(door->Info.FridgeOpened);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(tagged->tag(), "Untagged");
    StepSeconds(1.0f);
    EXPECT_EQ(hands().rightStickTarget.get(), nullptr);
    EXPECT_EQ(hands().leftStickTarget.get(), nullptr);
    EXPECT_NEAR(Quat::Angle(hinge->transform().localRotation(), Quat::identity()), 0.0f, 0.5f);

    // A door with nothing to tag opens again, swinging from closed.
    door->Info.ClosingTagObject = nullptr;
    player.leftPointer->FridgeBtnCall();
    // About 0.2 of the swing's 0.5 seconds have passed, so the hinge must be between its ends. The
    // wide bounds leave the easing free but rule out a door that is still shut or fully open.
    StepSeconds(1.2f);
    EXPECT_TRUE(door->Info.FridgeOpened);
    const float partway = Quat::Angle(hinge->transform().localRotation(), Quat::identity());
    EXPECT_GT(partway, 5.0f);
    EXPECT_LT(partway, 95.0f) << "on its way, not jumped open";
}

// The controller sits on the arms and is given the hands, the animator and both pointers. One call
// to RunBeater then acts on whatever beaters the two hands hold.
class Beating : public KitchenScene {
protected:
    void SetUp() override {
        BuildKitchen([&] {
            beat = player.arms->AddComponent<BeaterController>();
            beat->myController = player.hands;
            beat->anim = player.animator;
            beat->leftCrossHair = player.leftPointer;
            beat->rightCrossHair = player.rightPointer;
        });
    }
    Beater* MakeBeater(bool left) {
        Beater* b = nullptr;
        engine.Build([&] {
            Pickable* p = Item(left ? "LeftBeater" : "RightBeater", left);
            b = p->gameObject().AddComponent<Beater>();
            // The turn added to each whisk per frame, in degrees; three frames make the 90 the
            // test looks for.
            b->rtation = {0, 30, 0};
            for (bool l : {false, true}) {
                GameObject* whisk = engine.CreateObject("Whisk", &p->transform());
                auto* c = whisk->AddComponent<engine::SphereCollider>();
                c->SetRadius(0.02f);
                c->SetIsTrigger(true);
                // The colliders start disabled, so finding one enabled later shows that running
                // the beater switched it on.
                c->SetEnabled(false);
                (l ? b->leftArm : b->rightArm) = &whisk->transform();
                (l ? b->leftArmCollider : b->rightArmCollider) = c;
            }
        });
        Step();
        return b;
    }
    BeaterController* beat = nullptr;
};

TEST_F(Beating, OnePressRunsTheBeatersInBothHandsAndTheStopStopsThem) {
    beat->RunBeater(true);
    EXPECT_FALSE(player.animator->GetBool("BeaterRunning")) << "no beater, nothing runs";
    Beater* right = MakeBeater(false);
    Beater* left = MakeBeater(true);
    ASSERT_TRUE(KitchenScene::Hold(false, right->gameObject().GetComponent<Pickable>()));
    ASSERT_TRUE(KitchenScene::Hold(true, left->gameObject().GetComponent<Pickable>()));
    // Both pointers aim straight ahead, so their points could coincide. Moving the left one 60
    // pixels aside makes a swap of rPos and lPos show, and the two steps let it aim anew.
    player.leftPointer->screenRaycastPosition.x -= 60.0f;
    Step(2);
    beat->RunBeater(true);
    EXPECT_TRUE(right->BeaterRunning && left->BeaterRunning);
    EXPECT_EQ(hands().rPos, AimPoint(false));
    EXPECT_EQ(hands().lPos, AimPoint(true));
    EXPECT_TRUE(player.animator->GetBool("BeaterRunning"));
    EXPECT_TRUE(right->rightArmCollider->enabled());
    const Quat before = right->rightArm->localRotation();
    Step(3);
    EXPECT_NEAR(Quat::Angle(before, right->rightArm->localRotation()), 90.0f, 0.1f) << "a set turn every frame";
    StepSeconds(1.5f);
    EXPECT_GT(hands().rightHandPWeight, 0.95f);
    EXPECT_GT(hands().leftHandPWeight, 0.95f);

    beat->RunBeater(false);
    EXPECT_FALSE(right->BeaterRunning || left->BeaterRunning);
    EXPECT_FALSE(player.animator->GetBool("BeaterRunning"));
    // The colliders are checked a frame after the stop, not straight after the call. The rotation
    // is also sampled after this frame, so the exact comparison below starts from a whisk at rest.
    Step();
    EXPECT_FALSE(right->rightArmCollider->enabled());
    EXPECT_FALSE(left->leftArmCollider->enabled());
    const Quat stopped = right->rightArm->localRotation();
    StepSeconds(1.5f);
    EXPECT_EQ(right->rightArm->localRotation(), stopped);
    EXPECT_LT(hands().rightHandPWeight, 0.05f);
}

TEST(Mixing, TheOverlayFadesAsTheShareMixedRises) {
    engine::Engine e;
    engine::GameObject* bowl = e.CreateObject("Mixture");
    auto* r = bowl->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<engine::Material>("Batter"));
    auto overlay = std::make_shared<engine::Material>("Lumps", engine::ShadingKind::Transparent,
                                                      engine::Color{0.9f, 0.8f, 0.5f, 1.0f});
    overlay->SetColor("_Color", {0.9f, 0.8f, 0.5f, 1.0f});
    auto* mix = bowl->AddComponent<Mixable>();
    mix->newMaterial = overlay;
    // No scene build runs here, so Awake is called by hand, after newMaterial is set.
    mix->Awake();
    struct Case {
        float share, alpha;
    };
    engine::Vec2 offset = overlay->GetTextureOffset("_MainTex");
    // Alpha is one minus the share: 0.25 mixed leaves 0.75. The offset is compared with that of
    // the step before, so it has to move on each call, even at share 0.
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.25f, 0.75f}, Case{1.0f, 0.0f}}) {
        mix->MixingVisualEffect(c.share);
        EXPECT_EQ(r->sharedMaterial(), overlay);
        EXPECT_FLOAT_EQ(overlay->GetColor("_Color").a, c.alpha);
        EXPECT_FLOAT_EQ(overlay->GetColor("_Color").r, 0.9f);
        EXPECT_FALSE(overlay->GetTextureOffset("_MainTex") == offset) << "it churns a little every step";
        offset = overlay->GetTextureOffset("_MainTex");
    }
    EXPECT_TRUE(mix->MaterailAssigned);
}

}  // namespace
}  // namespace salon::testing
