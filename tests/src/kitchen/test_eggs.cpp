// Cracking eggs: which hands the break button sends, the reach to each
// pointer's aim, the yolk and the shells, and the yolk's growth.

#include "engine/core/GameObject.h"
#include "src/kitchen/EggBreak.h"
#include "src/kitchen/EggBrokenShellReplace.h"
#include "src/kitchen/YolkScalling.h"
#include "tests/src/kitchen/KitchenScene.h"

namespace salon::testing {
namespace {

using engine::Vec3;

// The template's target and the growth test's expected sizes both come from this value, so the two
// stay in step if it changes.
const Vec3 kYolkSize{0.05f, 0.02f, 0.05f};

// Runs EggBreak on the player's arms with real eggs in the hands. No animation clip raises events
// here: each test calls the event methods itself, in the order a clip would, and steps time
// between them.
class Eggs : public KitchenScene {
protected:
    void SetUp() override {
        BuildKitchen([&] {
            eggs = player.arms->AddComponent<EggBreak>();
            eggs->myController = player.hands;
            eggs->anim = player.animator;
            eggs->leftCrossHair = player.leftPointer;
            eggs->rightCrossHair = player.rightPointer;
            // The template is a function that builds a new object each time, so every yolk gets
            // its own YolkScalling with target and speed already set.
            eggs->YolkTemplate = engine::Template{"Yolk", [](engine::Engine& e) {
                                                      engine::GameObject* y = e.CreateObject("Yolk");
                                                      auto* s = y->AddComponent<YolkScalling>();
                                                      s->targetScale = kYolkSize;
                                                      s->speed = 0.5f;
                                                      return y;
                                                  }};
        });
    }
    // The shells are a child of the egg and start hidden. A broken egg is built whole, lives one
    // frame and is then cracked by Replace, so both kinds share the same setup.
    EggBrokenShellReplace* Egg(bool left, bool broken) {
        EggBrokenShellReplace* egg = nullptr;
        engine.Build([&] {
            Pickable* p = Item(left ? "LeftEgg" : "RightEgg", left);
            engine::GameObject* shells = engine.CreateObject("Shells", &p->transform());
            shells->SetActive(false);
            egg = p->gameObject().AddComponent<EggBrokenShellReplace>();
            egg->shells = shells;
        });
        Step();
        if (broken) egg->Replace();
        return egg;
    }
    // This overload hides the base class's Hold, so the call has to be qualified; unqualified, it
    // would find only this one, which takes no Pickable.
    bool Hold(bool left, EggBrokenShellReplace* egg) {
        return KitchenScene::Hold(left, egg->gameObject().GetComponent<Pickable>());
    }
    bool Sent(const char* trigger) const { return player.animator->GetBool(trigger); }
    size_t Yolks() const { return engine.FindObjectsOfType<YolkScalling>().size(); }
    EggBreak* eggs = nullptr;
};

// The right hand is sent only for a whole egg. The left is sent for a whole egg whatever the right
// holds, and also when both eggs are broken.
TEST_F(Eggs, TheBreakButtonSendsEveryHandThatHoldsAnEggToCrack) {
    enum Held { None, Whole, Broken };
    struct Case {
        const char* name;
        Held right, left;
        bool rightSent, leftSent;
    };
    // Columns follow Case: right hand, left hand, right sent, left sent. The second row thus has a
    // broken right egg and a whole left one, and expects the left trigger alone.
    const Case cases[] = {
        {"whole egg on the right only", Whole, None, true, false},
        {"broken right, whole left", Broken, Whole, false, true},
        {"a whole egg in each hand", Whole, Whole, true, true},
        {"both broken: the left goes again", Broken, Broken, false, true},
        {"broken left, empty right", None, Broken, false, false},
        {"whole left, empty right", None, Whole, false, true},
        {"broken right, empty left", Broken, None, false, false},
        {"no egg at all", None, None, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.right != None) ASSERT_TRUE(Hold(false, Egg(false, c.right == Broken)));
        if (c.left != None) ASSERT_TRUE(Hold(true, Egg(true, c.left == Broken)));
        eggs->BreakEgg();
        EXPECT_EQ(Sent("R_BreakEgg"), c.rightSent);
        EXPECT_EQ(Sent("L_BreakEgg"), c.leftSent);
        // All rows share one scene, so a trigger left set would count as sent in the next row: the
        // first row sets R_BreakEgg and the second expects it clear.
        player.animator->ResetTrigger("R_BreakEgg");
        player.animator->ResetTrigger("L_BreakEgg");
        // Both pickables are read before either hand is emptied, and a hand that held nothing
        // gives null and is skipped.
        for (Pickable* p : {hands().curPicked.get(), hands().leftCurPicked.get()})
            if (p) engine::Destroy(&p->gameObject());
        hands().DropRightHandObjectBackToPosition();
        hands().DropLeftHandObjectBackToPosition();
        Step();
    }
    EXPECT_EQ(Yolks(), 0u) << "the button alone cracks nothing; the clips do";
}

TEST_F(Eggs, EachHandReachesForItsOwnAimAndComesBackOnceItsEggIsCracked) {
    EggBrokenShellReplace* right = Egg(false, false);
    EggBrokenShellReplace* left = Egg(true, false);
    ASSERT_TRUE(Hold(false, right));
    ASSERT_TRUE(Hold(true, left));
    // The two pointers aim at slightly different points of the worktop.
    player.leftPointer->screenRaycastPosition.x -= 60.0f;
    // The aims must be read after the pointer has moved. The check below makes sure they lie far
    // enough apart that a hand reaching for the other one's aim would fail.
    Step(2);
    const Vec3 rightAim = AimPoint(false), leftAim = AimPoint(true);
    ASSERT_GT(Vec3::Distance(rightAim, leftAim), 0.05f);

    // The clips' first events: both hands go out together.
    eggs->RightHandEggBreaking();
    eggs->LeftHandEggBreaking();
    // The targets are set within the event call, before any frame passes: 0.1 above each aim along
    // the world's up. Only the hands' weights need time to follow.
    EXPECT_LT(Vec3::Distance(hands().rPos, rightAim + Vec3::up() * 0.1f), 1e-5f);
    EXPECT_LT(Vec3::Distance(hands().lPos, leftAim + Vec3::up() * 0.1f), 1e-5f);
    StepSeconds(1.5f);
    EXPECT_GT(hands().rightHandPWeight, 0.95f);
    EXPECT_GT(hands().leftHandPWeight, 0.95f);

    // The crack: a yolk where the right egg is, which now shows its shells.
    const Vec3 eggAt = right->transform().position();
    eggs->GenerateYolkFromRightHand();
    // Asserted, because the next lines dereference the yolk.
    ASSERT_EQ(Yolks(), 1u);
    YolkScalling* yolk = engine.FindObjectOfType<YolkScalling>();
    EXPECT_LT(Vec3::Distance(yolk->transform().position(), eggAt), 1e-5f);
    // Without a parent the yolk stays on the worktop when the hand goes back.
    EXPECT_EQ(yolk->transform().parent(), nullptr);
    EXPECT_TRUE(right->broken);
    EXPECT_FALSE(right->myRenderer->enabled());
    EXPECT_TRUE(right->shells->activeSelf());
    EXPECT_EQ(hands().curPicked.get(), right->gameObject().GetComponent<Pickable>()) << "the shells stay in hand";
    EXPECT_TRUE(KitchenLines({{"event", "yolk"}}) == 1);

    // Only the right hand comes back; the left still waits for its crack.
    StepSeconds(2.0f);
    EXPECT_LT(hands().rightHandPWeight, 0.05f);
    EXPECT_GT(hands().leftHandPWeight, 0.95f);
    eggs->GenerateYolkFromLeftHand();
    StepSeconds(2.0f);
    EXPECT_LT(hands().leftHandPWeight, 0.05f);
    EXPECT_EQ(Yolks(), 2u);
}

TEST_F(Eggs, AHandThatLetsGoOfItsEggBeforeTheCrackComesBack) {
    ASSERT_TRUE(Hold(false, Egg(false, false)));
    eggs->RightHandEggBreaking();
    StepSeconds(1.0f);
    // Proves the hand really was out; otherwise the low weight at the end would show nothing.
    ASSERT_GT(hands().rightHandPWeight, 0.9f);
    // Nothing but the drop tells the hand to return here, since the crack event that normally
    // brings it back hasn't come.
    hands().DropRightHandObjectBackToPosition();
    StepSeconds(2.0f);
    EXPECT_LT(hands().rightHandPWeight, 0.05f);
    // The crack event with nothing in hand makes no yolk.
    eggs->GenerateYolkFromRightHand();
    EXPECT_EQ(Yolks(), 0u);
}

TEST_F(Eggs, TheYolkGrowsFromNothingToItsSizeInItsTime) {
    engine::GameObject* y = engine.Instantiate(eggs->YolkTemplate, {0, 1, 1}, engine::Quat::identity());
    EXPECT_EQ(y->transform().localScale(), Vec3::zero()) << "nothing on its first frame";
    Step(15);  // a quarter of a second
    // Half the time gives half the size, 0.025 for x. At sixty frames a second one frame adds
    // about 0.0017, so the tolerance allows for roughly one frame either way.
    EXPECT_NEAR(y->transform().localScale().x, kYolkSize.x * 0.5f, 2e-3f);
    Step(16);  // half a second of frame time, and the frame that sees it
    EXPECT_EQ(y->transform().localScale(), kYolkSize);
    // A size the yolk would never choose: if the growth were still writing the scale, it would
    // soon overwrite this.
    y->transform().SetLocalScale(Vec3::one());
    Step(3);
    EXPECT_EQ(y->transform().localScale(), Vec3::one()) << "never set again";
}

}  // namespace
}  // namespace salon::testing
