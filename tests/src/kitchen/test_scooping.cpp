// Scooping: which scoop the button works, dipping with its mirrored offset,
// emptying and the dropped ball, the endings, and filling on contact.

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "src/common/Layers.h"
#include "src/kitchen/Scoop.h"
#include "src/kitchen/ScoopControll.h"
#include "tests/src/kitchen/KitchenScene.h"

namespace salon::testing {
namespace {

using engine::GameObject;
using engine::Vec3;

// Each test starts with a ScoopControll on the player's arms, wired to the hands, the animator,
// both aim pointers and one IK target per hand. It starts with no scoops: a test makes those it
// needs with MakeScoop and puts them in a hand with Hold.
class Scooping : public KitchenScene {
protected:
    void SetUp() override {
        BuildKitchen([&] {
            scoops = player.arms->AddComponent<ScoopControll>();
            scoops->myController = player.hands;
            scoops->anim = player.animator;
            scoops->leftAim = player.leftPointer;
            scoops->rightAim = player.rightPointer;
            scoops->rightIKTarget = HandTarget("ScoopRightIk", -60);
            scoops->leftIKTarget = HandTarget("ScoopLeftIk", 60);
        });
    }
    // Builds a pickable scoop for one hand, with its ball as a child object and a template for the
    // ball it drops. One frame is stepped after the build, before the test gets the scoop.
    Scoop* MakeScoop(bool left, bool filled) {
        Scoop* s = nullptr;
        engine.Build([&] {
            Pickable* p = Item(left ? "LeftScoop" : "RightScoop", left);
            s = p->gameObject().AddComponent<Scoop>();
            s->fill = filled;
            // The x part is what tells the hands apart: the left-hand test expects the same 0.1
            // along the target's forward but 0.05 against the arms' right, so a zero x would hide
            // a missing mirror.
            s->rightHandOffset = {0.05f, 0.0f, 0.1f};
            GameObject* ball = engine.CreateObject("Ball", &p->transform());
            ball->transform().SetLocalPosition({0, 0, 0.05f});
            ball->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MakeCubeMesh({0.05f, 0.05f, 0.05f}));
            ball->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
                std::make_shared<engine::Material>("Vanilla"));
            // The ball's active state has to start in step with the fill flag, because the tests
            // check that both change together.
            ball->SetActive(filled);
            s->ScoobBall = ball;
            // FallenBalls finds dropped balls by this object name, so the two must stay the same.
            s->FallingScoop = engine::Template{
                "FallingBall", [](engine::Engine& e) {
                    GameObject* b = e.CreateObject("FallingBall");
                    b->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MakeCubeMesh({0.05f, 0.05f, 0.05f}));
                    b->AddComponent<engine::MeshRenderer>();
                    b->AddComponent<engine::SphereCollider>()->SetRadius(0.03f);
                    b->AddComponent<engine::Rigidbody>();
                    return b;
                }};
        });
        Step();
        return s;
    }
    // Places a trigger box with the filling tag at the given point. Its material is named after
    // the look, and that name is what a test reads back from the scoop's ball to see which tub
    // filled it.
    GameObject* Zone(const Vec3& at, const char* look) {
        GameObject* z = nullptr;
        engine.Build([&] {
            z = engine.CreateObject(std::string("Tub") + look);
            z->SetTag(Tags::ScoobFillingEnable);
            z->transform().SetPosition(at);
            auto* box = z->AddComponent<engine::BoxCollider>();
            box->SetSize({0.3f, 0.3f, 0.3f});
            box->SetIsTrigger(true);
            z->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>(look));
        });
        return z;
    }
    using KitchenScene::Hold;
    // Declaring this overload hides the base class's Hold, so the using line above is needed for
    // tests that hold a plain Pickable such as the spoon.
    bool Hold(bool left, Scoop* s) { return KitchenScene::Hold(left, s->gameObject().GetComponent<Pickable>()); }
    // Counts over the whole scene, so the number adds up over a test: two emptied scoops give 2,
    // not 1 for the latest.
    size_t FallenBalls() const {
        size_t n = 0;
        for (const auto& o : engine.objects())
            if (o->name() == "FallingBall") ++n;
        return n;
    }
    ScoopControll* scoops = nullptr;
};

TEST_F(Scooping, AFilledRightScoopIsEmptiedAndTheEmptyLeftOneIgnored) {
    Scoop* right = MakeScoop(false, true);
    Scoop* left = MakeScoop(true, false);
    ASSERT_TRUE(Hold(false, right));
    ASSERT_TRUE(Hold(true, left));
    scoops->StartScoobing();
    EXPECT_TRUE(scoops->RightHandStillPouring);
    EXPECT_FALSE(scoops->LeftHandScoobing);
    const engine::Transform& arms = player.arms->transform();
    // The emptying pose is rebuilt from the aim point: 0.1 up and 0.03 to the right along the
    // arms' axes, and 0.1 back against the target's own forward.
    const Vec3 expected =
        AimPoint(false) + arms.up() * 0.1f + scoops->rightIKTarget->forward() * -0.1f + arms.right() * 0.03f;
    EXPECT_LT(Vec3::Distance(scoops->rightIKTarget->position(), expected), 1e-4f);
    // Together with the next wait this brackets the drop: the scoop is still full 0.7 s after the
    // start and empty by 0.9 s.
    StepSeconds(0.7f);
    EXPECT_TRUE(right->fill) << "not before the tilt is over";
    StepSeconds(0.2f);
    EXPECT_FALSE(right->fill);
    EXPECT_FALSE(right->ScoobBall->activeSelf());
    ASSERT_EQ(FallenBalls(), 1u);
    EXPECT_EQ(hands().leftStickTarget.get(), nullptr);
    scoops->EndScoobing();
    // The hand's weight fades out instead of dropping at once, so it is read only after 1.1 s and
    // against a small limit, not zero.
    StepSeconds(1.1f);
    EXPECT_FALSE(scoops->RightHandStillPouring);
    EXPECT_EQ(hands().rightStickTarget.get(), nullptr);
    EXPECT_LT(hands().rightHandPWeight, 0.05f);

    // Emptying an emptied scoop drops nothing.
    scoops->StartScoobing();
    EXPECT_TRUE(scoops->RightHandScoobing) << "an empty scoop dips";
    // Called directly on the scoop, which is already empty, so the count has to stay at the one
    // ball from before.
    right->MakeScoopFall();
    EXPECT_EQ(FallenBalls(), 1u);
}

TEST_F(Scooping, TheLeftHandDipsAtTheMirroredOffsetAndTheEndClearsOnlyTheDip) {
    // The right hand is occupied by something that is no Scoop, so the button has to pass over it
    // and work the left hand.
    ASSERT_TRUE(Hold(false, Item("Spoon", false)));
    Scoop* left = MakeScoop(true, false);
    ASSERT_TRUE(Hold(true, left));
    scoops->StartScoobing();
    ASSERT_TRUE(scoops->LeftHandScoobing);
    const engine::Transform& target = *scoops->leftIKTarget;
    // With the offset {0.05, 0, 0.1} this is 0.1 forward along the target and 0.05 to the arms'
    // left, where the right hand would go to the right.
    const Vec3 expected = AimPoint(true) + target.forward() * 0.1f - player.arms->transform().right() * 0.05f;
    EXPECT_LT(Vec3::Distance(target.position(), expected), 1e-4f);
    EXPECT_EQ(hands().leftStickTarget.get(), &target);
    StepSeconds(2.0f);
    EXPECT_GT(hands().leftHandPWeight, 0.95f) << "and stays in the tub";
    // Makes sure no emptying is marked when the end comes, so that what gets cleared below is the
    // dip.
    scoops->RightHandStillPouring = false;
    scoops->EndScoobing();
    StepSeconds(1.1f);
    EXPECT_FALSE(scoops->LeftHandScoobing);
    EXPECT_EQ(hands().leftStickTarget.get(), nullptr);
    EXPECT_LT(hands().leftHandPWeight, 0.05f);
}

TEST_F(Scooping, TheEndDuringEmptyingClearsTheEmptyingOfBothHands) {
    ASSERT_TRUE(Hold(false, MakeScoop(false, true)));
    ASSERT_TRUE(Hold(true, MakeScoop(true, true)));
    scoops->StartScoobing();
    // One second is past the moment of the drop, yet only one ball has fallen although both hands
    // hold full scoops: one press works one scoop.
    StepSeconds(1.0f);
    EXPECT_EQ(FallenBalls(), 1u);
    // With the right scoop put back, the button works the left one.
    hands().DropRightHandObjectBackToPosition();
    scoops->StartScoobing();
    StepSeconds(1.0f);
    // The right flag is still set although its scoop was put back, since only the end clears it.
    // Both flags must be up here, or the checks after the end would prove nothing for one of the
    // hands.
    ASSERT_TRUE(scoops->RightHandStillPouring && scoops->LeftHandStillPouring);
    EXPECT_EQ(FallenBalls(), 2u);
    scoops->EndScoobing();
    StepSeconds(1.1f);
    EXPECT_FALSE(scoops->RightHandStillPouring);
    EXPECT_FALSE(scoops->LeftHandStillPouring);
    EXPECT_EQ(hands().rightStickTarget.get(), nullptr);
    EXPECT_EQ(hands().leftStickTarget.get(), nullptr);
}

TEST_F(Scooping, TouchingAFillingZoneFillsTheCarriedScoopWithItsLook) {
    Scoop* s = MakeScoop(false, false);
    ASSERT_TRUE(Hold(false, s));
    ASSERT_FALSE(s->fill);
    // Taken once while the scoop is carried, so that both tubs appear right where it is and touch
    // it without any hand movement.
    const Vec3 inHand = s->transform().position();
    GameObject* vanilla = Zone(inHand, "Vanilla");
    StepSeconds(0.1f);
    EXPECT_TRUE(s->fill);
    EXPECT_TRUE(s->ScoobBall->activeSelf());
    EXPECT_EQ(s->ScoobBall->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name, "Vanilla");
    EXPECT_EQ(s->gameObject().layer(), Layers::kCamera1) << "drawn with the tub while in it";
    EXPECT_EQ(s->ScoobBall->layer(), Layers::kCamera1);
    engine::Destroy(vanilla);
    StepSeconds(0.1f);
    EXPECT_EQ(s->gameObject().layer(), Layers::kCamera2);
    // The scoop was not emptied in between, so this also shows that a filled scoop takes on the
    // look of the next tub it touches.
    Zone(inHand, "Strawberry");
    StepSeconds(0.1f);
    EXPECT_EQ(s->ScoobBall->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name, "Strawberry");
}

}  // namespace
}  // namespace salon::testing
