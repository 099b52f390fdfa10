// Sauce bottles: the squeeze and its drain, squeezing where the pointer
// aims, and saucing at the board with its hierarchy and layer moves.

#include "engine/core/GameObject.h"
#include "src/common/Layers.h"
#include "src/kitchen/BottleControl.h"
#include "src/kitchen/Choping.h"
#include "src/kitchen/Sauce.h"
#include "src/kitchen/SauceControl.h"
#include "tests/src/kitchen/KitchenScene.h"

namespace salon::testing {
namespace {

using engine::GameObject;
using engine::Vec3;

// Sets up the two ways to use a bottle on the same player: BottleControl squeezes where the
// pointer aims, while SauceControl takes the arms to fixed points at the board. Both end in the
// bottle's own PourSauce, which can also be tested alone.
class Sauces : public KitchenScene {
protected:
    void SetUp() override {
        BuildKitchen([&] {
            chop = player.arms->AddComponent<Choping>();
            // Found by name under the arms, so the scene's player must have children with these
            // two names. A later check wants them back under the arms after saucing.
            for (const char* name : {"Camera1", "Camera2"})
                chop->Cameras.emplace_back(player.arms->transform().Find(name));
            board = player.arms->AddComponent<SauceControl>();
            for (bool left : {false, true}) {
                GameObject* p = engine.CreateObject(left ? "BoardLeft" : "BoardRight");
                p->transform().SetPosition({-0.9f, 1.1f, left ? -0.1f : 0.1f});
                (left ? board->LeftIkPos : board->RightIkPos) = &p->transform();
            }
            squeeze = player.arms->AddComponent<BottleControl>();
            squeeze->myController = player.hands;
            squeeze->anim = player.animator;
            squeeze->leftAim = player.leftPointer;
            squeeze->rightAim = player.rightPointer;
            squeeze->rightIKTarget = HandTarget("BottleRightIk", -120);
            squeeze->leftIKTarget = HandTarget("BottleLeftIk", 120);
        });
    }
    // Time to empty is quantity over ejection speed: 0.5 at 0.25 a second lasts two seconds, 5.0
    // lasts twenty, longer than any test here runs.
    Sauce* Bottle(bool left, float quantity) {
        Sauce* s = nullptr;
        engine.Build([&] {
            Pickable* p = Item(left ? "Mustard" : "Ketchup", left);
            s = p->gameObject().AddComponent<Sauce>();
            s->Quantity = quantity;
            s->EjectionSpeed = 0.25f;
            GameObject* stream = engine.CreateObject("Stream", &p->transform());
            // A child of the stream, there so that a layer change can be seen to reach the whole
            // hierarchy and not just its top object.
            engine.CreateObject("Drops", &stream->transform());
            s->StreamParticles = stream;
            s->StreamTrigger = engine.CreateObject("StreamTrigger", &p->transform());
            s->LeftStreamTrigger = engine.CreateObject("LeftStreamTrigger", &p->transform());
            for (GameObject* o : {stream, s->StreamTrigger.get(), s->LeftStreamTrigger.get()}) o->SetActive(false);
        });
        Step();
        return s;
    }
    bool StreamShown(const Sauce& s) const {
        return s.StreamParticles->activeSelf() && s.StreamTrigger->activeSelf() && s.LeftStreamTrigger->activeSelf();
    }
    // Not the opposite of StreamShown: if only some of the three objects are active both return
    // false, so a half-switched stream fails either check.
    bool StreamHidden(const Sauce& s) const {
        return !s.StreamParticles->activeSelf() && !s.StreamTrigger->activeSelf() && !s.LeftStreamTrigger->activeSelf();
    }
    bool Hold(bool left, Sauce* s) { return KitchenScene::Hold(left, s->gameObject().GetComponent<Pickable>()); }
    Choping* chop = nullptr;
    SauceControl* board = nullptr;
    BottleControl* squeeze = nullptr;
};

// The bottle stops with less than 0.01 left, which is at most 0.04 seconds before the full two
// seconds. The checks at 1.9 and 2.1 seconds lie on either side of that.
TEST_F(Sauces, ABottleSqueezedRunsDownAndStopsItselfWhenNearlyEmpty) {
    Sauce* s = Bottle(false, 0.5f);
    s->PourSauce(true);
    EXPECT_TRUE(s->Pouring);
    EXPECT_TRUE(StreamShown(*s));
    EXPECT_EQ(s->StreamParticles->layer(), Layers::kCamera1);
    EXPECT_EQ(s->StreamParticles->transform().GetChild(0)->gameObject().layer(), Layers::kCamera1);
    StepSeconds(1.9f);
    EXPECT_TRUE(s->Pouring);
    StepSeconds(0.2f);
    EXPECT_FALSE(s->Pouring) << "about two seconds of sauce";
    EXPECT_TRUE(StreamHidden(*s));
    EXPECT_EQ(s->StreamParticles->layer(), Layers::kCamera2);
    EXPECT_LT(s->Quantity, 0.01f);
    // What is left in the bottle, not a hand. Exact equality is right below, since nothing may
    // touch the quantity once the drain has ended.
    const float left = s->Quantity;
    StepSeconds(0.5f);
    EXPECT_EQ(s->Quantity, left) << "the drain has ended";
    // Squeezing a nearly empty bottle stops it again in the same frame.
    s->PourSauce(true);
    EXPECT_FALSE(s->Pouring);
    EXPECT_TRUE(StreamHidden(*s));
}

// With a bottle in each hand the right one is used; the left gets its turn only after the right
// has been put back.
TEST_F(Sauces, SqueezingWhereThePointerAimsUsesTheRightBottleFirst) {
    Sauce* right = Bottle(false, 5.0f);
    Sauce* left = Bottle(true, 5.0f);
    ASSERT_TRUE(Hold(false, right));
    ASSERT_TRUE(Hold(true, left));
    squeeze->StartPouring();
    ASSERT_TRUE(squeeze->RightHandStillPouring);
    const engine::Transform& arms = player.arms->transform();
    const engine::Transform& target = *squeeze->rightIKTarget;
    // Two frames of reference are mixed: 0.2 up and 0.03 right follow the arms, but the 0.1
    // backwards follows the target's own forward, so turning the target moves the point as well.
    const Vec3 expected = AimPoint(false) + arms.up() * 0.2f + target.forward() * -0.1f + arms.right() * 0.03f;
    EXPECT_LT(Vec3::Distance(target.position(), expected), 1e-4f);
    StepSeconds(0.9f);
    EXPECT_TRUE(right->Pouring);
    EXPECT_FALSE(left->Pouring);
    EXPECT_TRUE(StreamShown(*right));
    squeeze->EndPouring();
    // The sauce stops within the call, with no frame in between; the hand's flag and target clear
    // only after its return.
    EXPECT_FALSE(right->Pouring);
    StepSeconds(1.1f);
    EXPECT_FALSE(squeeze->RightHandStillPouring);
    EXPECT_EQ(hands().rightStickTarget.get(), nullptr);

    // With only a left bottle, the left hand goes a touch right of its aim too.
    hands().DropRightHandObjectBackToPosition();
    squeeze->StartPouring();
    ASSERT_TRUE(squeeze->LeftHandStillPouring);
    const Vec3 leftExpected =
        AimPoint(true) + arms.up() * 0.2f + squeeze->leftIKTarget->forward() * -0.1f + arms.right() * 0.03f;
    EXPECT_LT(Vec3::Distance(squeeze->leftIKTarget->position(), leftExpected), 1e-4f);
}

// Here the left bottle wins when both hands hold one, the reverse of squeezing at the pointer.
TEST_F(Sauces, SaucingAtTheBoardUsesTheLeftBottleAndTheBoardHierarchy) {
    board->EndSaucing();
    EXPECT_FALSE(board->saucing) << "ending when not saucing does nothing";
    board->SuacingCall();
    EXPECT_TRUE(TracedWith("toast", {{"text", "Pick Up A Sauce Bottle First"}}));
    EXPECT_FALSE(board->saucing);

    Sauce* right = Bottle(false, 5.0f);
    Sauce* left = Bottle(true, 5.0f);
    ASSERT_TRUE(Hold(false, right));
    ASSERT_TRUE(Hold(true, left));
    // Saved before the call, because saucing takes the arms off their parent and the end has to
    // put them back under the same one.
    engine::Transform* orgParent = player.arms->transform().parent();
    board->SuacingCall();
    EXPECT_TRUE(board->saucing);
    EXPECT_EQ(board->sauce.get(), left);
    EXPECT_NEAR(player.body->transform().eulerAngles().y, 270.0f, 0.01f);
    EXPECT_EQ(player.arms->transform().parent(), nullptr) << "left standing at the board";
    EXPECT_EQ(player.arms->layer(), Layers::kCamera1);
    EXPECT_EQ(left->gameObject().layer(), Layers::kCamera1) << "the held bottle goes with the arms";
    EXPECT_EQ(hands().leftStickTarget.get(), board->LeftIkPos.get());
    EXPECT_FALSE(left->Pouring) << "not until the hand has turned";
    // The squeeze waits for the hand's rotation weight, so the time isn't fixed; the five seconds
    // only limit the wait.
    ASSERT_TRUE(StepUntil([&] { return left->Pouring; }, 5.0f));
    EXPECT_GT(hands().leftHandRWeight, 0.98f);
    EXPECT_FALSE(right->Pouring);

    board->EndSaucing();
    // The end restores flag, stream, layer, target and parents at once, so these are checked
    // without a step. The hand's weight fades over the following frames.
    EXPECT_FALSE(board->saucing);
    EXPECT_FALSE(left->Pouring);
    EXPECT_EQ(player.arms->layer(), Layers::kCamera2);
    EXPECT_EQ(hands().leftStickTarget.get(), nullptr);
    EXPECT_EQ(player.arms->transform().parent(), orgParent);
    for (const auto& cam : chop->Cameras) EXPECT_EQ(cam->parent(), &player.arms->transform());
    StepSeconds(2.0f);
    EXPECT_LT(hands().leftHandPWeight, 0.05f);
}

// Ends the saucing while the squeeze is still waiting for the hand, so that wait must end too.
TEST_F(Sauces, EndingSaucingBeforeTheHandGotThereNeverSqueezes) {
    Sauce* left = Bottle(true, 5.0f);
    ASSERT_TRUE(Hold(true, left));
    board->SuacingCall();
    StepSeconds(0.3f);
    board->EndSaucing();
    // Long enough for a wait that had survived to squeeze the bottle.
    StepSeconds(3.0f);
    EXPECT_FALSE(left->Pouring);
    // The flag alone could miss a squeeze that started and stopped in between; a full quantity
    // shows there was none.
    EXPECT_FLOAT_EQ(left->Quantity, 5.0f);
}

}  // namespace
}  // namespace salon::testing
