// The pointers: reach by pitch, classification of the aim, the mask, and
// hold-to-pick.

#include <string>
#include <vector>

#include "engine/ui/UIFactory.h"
#include "src/common/Layers.h"
#include "src/frontend/TweenImageFill.h"
#include "src/interaction/AimVolume.h"
#include "src/interaction/TapAndHold.h"
#include "tests/src/interaction/HandsScene.h"

namespace salon::testing {
namespace {

using engine::Color;
using engine::Vec3;

// Checks what the pick pointers offer by putting tagged boxes in front of the player and reading
// the result off the HUD. In the aiming tests a box is placed, hand flags or the pointer's mask
// are set and a few frames are stepped; button, label, crosshair colour and hit are then compared.
// The hold-to-pick tests also press a finger and call CheckObjectOnTouch themselves, which arms
// the ring that must fill before the hands are told to pick. Occupied flags are written directly
// on hands(), so no real pick has to play out first.
class Pointer : public HandsScene {
protected:
    // The box's name matters as well as its tag: a free hand aimed at a pickable must show "Thing"
    // as its label.
    engine::GameObject* Thing(const std::string& tag) {
        engine::GameObject* t = MakeBox("Thing", {0.0f, 1.6f, 1.0f}, {0.3f, 0.3f, 0.1f});
        t->SetTag(tag);
        return t;
    }
};

TEST_F(Pointer, ReachDependsOnHowFarTheViewPitches) {
    Build(false);
    struct Case {
        float pitch;
        float reach;
    };
    // Positive pitch looks down. Level and 30 degrees down keep the 1.5 reach, while 60 down and
    // only 10 up both extend it to 2.0, so the rule is not symmetric about the horizon.
    for (const Case c : {Case{0.0f, 1.5f}, Case{60.0f, 2.0f}, Case{-10.0f, 2.0f}, Case{30.0f, 1.5f}}) {
        SCOPED_TRACE(c.pitch);
        Look(c.pitch);
        Step(2);
        EXPECT_FLOAT_EQ(hands().rightHandRange, c.reach);
    }
}

TEST_F(Pointer, ClassifiesTheAimForTheServedHand) {
    Build(false);
    const CrossHair& right = *player.rightPointer;
    struct Case {
        const char* name;
        const char* tag;
        bool occupied;
        bool shown;
        const char* label;
        Color colour;
    };
    // The same tag gives opposite answers depending on the hand: a pickable is offered only to a
    // free hand, a drop surface only to a full one. Every refused case falls back to the label
    // "Pointer" and the normal colour.
    const Case cases[] = {
        {"free hand, pickable", "Pickable", false, true, "Thing", right.PickableClr},
        {"free hand, drop surface", "Dropable", false, false, "Pointer", right.NormalClr},
        {"full hand, drop surface", "Dropable", true, true, "Dropable", right.DropableClr},
        {"full hand, pickable", "Pickable", true, false, "Pointer", right.NormalClr},
        {"free hand, anything else", "Untagged", false, false, "Pointer", right.NormalClr},
    };
    engine::GameObject* burner = engine::CreateUIObject(engine, "BurnerBtn", &player.hud->transform());
    player.rightPointer->BrnrBtn = burner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* t = Thing(c.tag);
        hands().rightHandOccupied = c.occupied;
        // Shown again before each case, so that a button hidden by the previous case cannot pass
        // for one hidden by this one.
        burner->SetActive(true);
        Step(2);
        EXPECT_EQ(RightButtonShown(), c.shown);
        EXPECT_EQ(player.rightLabel->text, c.label);
        EXPECT_EQ(player.rightPointer->crossHair->color, c.colour);
        EXPECT_EQ(player.rightPointer->handOccupyStatus, c.occupied);
        // For example, a free hand on "Dropable" hides the button, while a full hand on the same
        // box leaves it shown.
        const bool hides = !c.occupied && std::string(c.tag) != "Pickable";
        EXPECT_EQ(burner->activeSelf(), !hides) << "a free hand aimed at no pickable hides it";
        engine::Destroy(t);
        Step();
    }
    // The left pointer reads the left hand: full right hand, free left hand.
    Thing("Pickable");
    // The two flags differ on purpose: a left pointer that read the right hand's flag would refuse
    // the pickable and fail here.
    hands().rightHandOccupied = true;
    hands().leftHandOccupied = false;
    Step(2);
    EXPECT_FALSE(RightButtonShown());
    EXPECT_TRUE(player.leftPickBtn->gameObject().activeSelf());
    EXPECT_EQ(player.leftLabel->text, "Thing");
}

TEST_F(Pointer, WhatTheMaskLeavesOutOrNothingAtAllOffersNothing) {
    Build(false);
    engine::GameObject* t = Thing("Pickable");
    Step(2);
    // Proves that the box is offered before the mask changes; otherwise the refusals below could
    // pass for an unrelated reason.
    ASSERT_TRUE(RightButtonShown());
    t->SetLayer(Layers::kCamera1);
    // The mask holds one bit per layer. Only the box's new layer is cleared, so the other layers
    // can still be hit.
    player.rightPointer->HittingMask &= ~(1u << Layers::kCamera1);
    Step(2);
    EXPECT_FALSE(RightButtonShown());
    EXPECT_EQ(player.rightLabel->text, "Pointer");
    EXPECT_EQ(player.rightPointer->getHit().collider.get(), nullptr);
    engine::Destroy(t);
    // With every layer back in the mask, the refusal that follows can only come from the box being
    // gone.
    player.rightPointer->HittingMask = engine::LayerMask::kEverything;
    Step(3);
    EXPECT_FALSE(RightButtonShown());
    EXPECT_EQ(player.rightPointer->crossHair->color, player.rightPointer->NormalClr);
}

TEST_F(Pointer, AThinPickableIsTakenFromAFewCentimetresOffButNotFromFarOrThroughAWall) {
    Build(false);
    struct Case {
        const char* name;
        float beside;  // how far the ray passes beside the thin thing
        bool occupied;
        bool wallInFront;
        // What the aim should settle on. "Dropable" with a free hand means that the shelf is hit,
        // although the label then reads "Pointer"; the checks below split on that.
        const char* label;
    };
    const Case cases[] = {
        {"straight at it", 0.0f, false, false, "Shears"},
        {"a few centimetres beside", 0.05f, false, false, "Shears"},
        {"far beside", 0.3f, false, false, "Dropable"},
        {"beside it with a full hand", 0.05f, true, false, "Dropable"},
        {"beside it behind a wall", 0.05f, false, true, "Pointer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::GameObject*> made;
        engine.Build([&] {
            engine::GameObject* thin = MakeBox("Shears", {c.beside, 1.6f, 1.0f}, {0.02f, 0.01f, 0.15f});
            thin->SetTag(Tags::Pickable);
            auto* aim = thin->AddComponent<AimVolume>();
            // The mesh is only 0.02 wide, so a ray 0.05 to the side misses it. The volume reaches
            // 0.08 to each side, which takes in the 0.05 cases but not the one at 0.3.
            aim->size = {0.16f, 0.12f, 0.26f};
            made.push_back(thin);
            // What lies behind it: a shelf the full hand can put things on.
            engine::GameObject* back = MakeBox("Shelf", {0.0f, 1.6f, 1.3f}, {1.0f, 1.0f, 0.05f});
            back->SetTag(Tags::Dropable);
            made.push_back(back);
            // The pane stands at z 0.7, in front of the shears at 1.0, and has no pickable or drop
            // tag. The wider aim volume must not reach through it.
            if (c.wallInFront) made.push_back(MakeBox("Pane", {0.0f, 1.6f, 0.7f}, {1.0f, 1.0f, 0.02f}));
        });
        hands().rightHandOccupied = c.occupied;
        Step(2);
        if (std::string(c.label) == "Dropable" && !c.occupied) {
            // A free hand aimed at a shelf shows the pointer's own name.
            EXPECT_EQ(player.rightLabel->text, "Pointer");
            EXPECT_EQ(player.rightPointer->getHit().collider->gameObject().name(), "Shelf");
        } else {
            EXPECT_EQ(player.rightLabel->text, c.label);
        }
        const bool named = std::string(c.label) == "Shears";
        // The full-hand case also shows the button, because its aim passes the shears and lands on
        // the shelf, where the hand can drop.
        EXPECT_EQ(RightButtonShown(), named || c.occupied);
        if (named) EXPECT_EQ(player.rightPointer->getHit().collider->gameObject().name(), "Shears");
        // Clears the boxes and the hand flag, since the next case builds its own set in the same
        // places.
        for (engine::GameObject* o : made) engine::Destroy(o);
        hands().rightHandOccupied = false;
        Step();
    }
}

// Wires a pickable hook to a TapAndHold with its ring image and fill tween, all idle until a
// pointer arms them.
class HoldToPick : public HandsScene {
protected:
    // A hook at the screen origin with a hold ring below it, as the touch
    // ray of the pointers sees it.
    void SetUpHook() {
        // Builds the full scene rather than Build(false), because the tests read `scissors`, which
        // this fixture does not create.
        Build();
        engine.Build([&] {
            const engine::Ray r = player.camera->ScreenPointToRay({0, 0, 0});
            hook = MakeBox("Hook", r.GetPoint(0.05f), {0.02f, 0.02f, 0.02f});
            hook->SetTag(Tags::Pickable);
            engine::Image* ring = engine::CreateImage(engine, "HoldRing", &player.hud->transform(), {80, 80});
            ring->type = engine::Image::Type::Filled;
            fill = ring->gameObject().AddComponent<TweenImageFill>();
            // The tests are timed around this half second: 0.7 s held completes the ring, 0.25 s
            // leaves it unfinished.
            fill->duration = 0.5f;
            ring->gameObject().SetActive(false);
            engine::GameObject* holder = engine.CreateObject("HoldToPick", &hook->transform());
            hold = holder->AddComponent<TapAndHold>();
            hold->image = ring;
            hold->tweenImageFill = fill;
            // Starts disabled, so that finding it enabled later shows that CheckObjectOnTouch
            // armed it.
            hold->SetEnabled(false);
        });
        Step(2);
    }
    engine::GameObject* hook = nullptr;
    TapAndHold* hold = nullptr;
    TweenImageFill* fill = nullptr;
};

TEST_F(HoldToPick, AFullRingPicksWithTheRightHandWhicheverPointerArmedIt) {
    SetUpHook();
    TouchDown(3, {400, 100});
    Step();
    // The left pointer arms the hold, yet the right hand must do the picking. The hook only
    // triggers it: what gets picked is the scissors under the centre aim.
    player.leftPointer->CheckObjectOnTouch();
    EXPECT_EQ(player.leftPointer->hittingObject.get(), hook);
    ASSERT_TRUE(hold->enabled());
    EXPECT_EQ(hold->crossHair.get(), player.leftPointer.get());
    EXPECT_TRUE(hold->image->gameObject().activeSelf());
    StepSeconds(0.7f);
    EXPECT_TRUE(hold->IsProgressCompleted());
    EXPECT_TRUE(scissors->RightGoingToPick) << "the centre aim goes to the right hand";
    EXPECT_FALSE(scissors->LeftGoingToPick);
    TouchUp(3);
    Step(2);
    EXPECT_FALSE(hold->enabled());
}

TEST_F(HoldToPick, LettingGoBeforeTheRingFillsNeverCallsTheHands) {
    SetUpHook();
    TouchDown(3, {400, 100});
    Step();
    player.rightPointer->CheckObjectOnTouch();
    ASSERT_TRUE(hold->enabled());
    StepSeconds(0.25f);
    TouchUp(3);
    Step(2);
    EXPECT_FALSE(hold->enabled());
    EXPECT_FALSE(hold->image->gameObject().activeSelf());
    // Waits well past the full duration, so a fill that kept running after release would show up
    // as completed.
    StepSeconds(1.0f);
    EXPECT_FALSE(hold->IsProgressCompleted());
    EXPECT_FALSE(scissors->RightGoingToPick);

    // A full hand is not armed over a pickable.
    hands().rightHandOccupied = true;
    TouchDown(3, {400, 100});
    Step();
    player.rightPointer->CheckObjectOnTouch();
    EXPECT_FALSE(hold->enabled());
}

}  // namespace
}  // namespace salon::testing
