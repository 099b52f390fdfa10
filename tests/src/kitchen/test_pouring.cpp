// Pouring: which hand pours, waiting for an ending, the stream and its
// drain, the wasted warning, the stages of a receiving container, a new
// pick's pour watch, and powder.

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "src/common/Layers.h"
#include "src/kitchen/Ingredient.h"
#include "src/kitchen/Lid.h"
#include "src/kitchen/LiquidCarrier.h"
#include "src/kitchen/LiquidGrow.h"
#include "src/kitchen/LiquidSurface.h"
#include "src/kitchen/Pouring.h"
#include "src/kitchen/PowderCarrier.h"
#include "tests/src/kitchen/KitchenScene.h"

namespace salon::testing {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Puts Pouring on the arms above a bowl that grows as liquid reaches it. Jugs are built per test
// with the amount that test needs, and the helpers wait out the reach, the tilt and the return, so
// most checks run between the two waits.
class Pour : public KitchenScene {
protected:
    void SetUp() override {
        BuildKitchen([&] {
            pour = player.arms->AddComponent<Pouring>();
            pour->myController = player.hands;
            pour->anim = player.animator;
            pour->leftAim = player.leftPointer;
            pour->rightAim = player.rightPointer;
            // A bowl's milk below the pointers' line of sight, reached by
            // anything poured in front of the player; its trigger grows
            // with it.
            GameObject* milk = engine.CreateObject("BowlMilk");
            milk->transform().SetPosition({0.0f, 1.05f, 0.8f});
            auto* zone = milk->AddComponent<engine::BoxCollider>();
            zone->SetSize({2.0f, 0.9f, 1.4f});
            zone->SetIsTrigger(true);
            milk->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MakeCubeMesh({0.2f, 0.2f, 0.2f}));
            milk->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("Milk"));
            bowl = milk->AddComponent<LiquidGrow>();
            // Three scales make two stages, each growing from one entry to the next; a jug that
            // fills the bowl therefore logs two stage events.
            bowl->scale = {{1, 0.6f, 1}, {1, 0.8f, 1}, {1, 1, 1}};
            bowl->growTimePerUnit = 0.5f;
        });
    }

    // A jug with its spout over the full surface and a stream below it.
    LiquidCarrier* Jug(bool left, float amount) {
        LiquidCarrier* jug = nullptr;
        engine.Build([&] {
            Pickable* p = Item(left ? "LeftJug" : "RightJug", left);
            GameObject& o = p->gameObject();
            jug = o.AddComponent<LiquidCarrier>();
            jug->liquidAmount = amount;
            // Held down in the bowl, in front of the worktop the pointers aim at.
            jug->IKElevation = -0.35f;
            jug->zOffset = -0.3f;
            // The start, middle and end rates are equal, so a jug loses one unit a second whatever
            // part of the pour it is in. The amounts passed to Jug can then be read as seconds of
            // flow.
            jug->middleDropAmnt = 1.0f;
            jug->startDropAmnt = 1.0f;
            jug->endDropAmnt = 1.0f;
            jug->streamStartSpeed = 0.2f;
            jug->streamEndSpeed = 0.2f;
            jug->middleThresholdValue = 0.5f;
            // Where the surface ends up once the jug is dry, 0.05 below its full position.
            jug->BasePosition = {0, -0.03f, 0};
            jug->LiquidWastageChecker = bowl;
            jug->RightIkTarget = HandTarget("JugRightIk", -80);
            jug->LeftIkTarget = HandTarget("JugLeftIk", 80);
            GameObject* lid = engine.CreateObject("Spout", &o.transform());
            // Spout and surface are spheres of radius 0.02. When full their centres are 0.01
            // apart, well within the 0.04 at which they touch, so the spout senses liquid. At the
            // base position of an upright jug they are 0.06 apart and no longer meet. Moving
            // either one or changing a radius alters when the jug can flow.
            lid->transform().SetLocalPosition({0, 0.03f, 0});
            auto* lidZone = lid->AddComponent<engine::SphereCollider>();
            lidZone->SetRadius(0.02f);
            lidZone->SetIsTrigger(true);
            jug->lid = lid->AddComponent<Lid>();
            GameObject* surface = engine.CreateObject("Surface", &o.transform());
            surface->transform().SetLocalPosition({0, 0.02f, 0});
            surface->SetTag(Tags::LiquidSurface);
            surface->AddComponent<engine::SphereCollider>()->SetRadius(0.02f);
            // Its own still body, so the spout senses it while the jug is in a hand.
            auto* body = surface->AddComponent<engine::Rigidbody>();
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            GameObject* mesh = engine.CreateObject("SurfaceMesh", &o.transform());
            auto* level = surface->AddComponent<LiquidSurface>();
            // The surface and the jug must share the same Lid, as the overflow it senses is what
            // the tests read through the jug.
            level->lid = jug->lid;
            level->SurfaceMesh = &mesh->transform();
            jug->surface = level;
            GameObject* stream = engine.CreateObject("Stream", &o.transform());
            stream->SetTag(Tags::LiquidStream);
            auto* streamZone = stream->AddComponent<engine::BoxCollider>();
            streamZone->SetSize({0.02f, 0.2f, 0.02f});
            streamZone->SetIsTrigger(true);
            stream->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MakeCubeMesh({0.02f, 0.2f, 0.02f}));
            // Each jug gets a new material, so scrolling one stream's texture leaves any other
            // jug's stream alone.
            stream->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
                std::make_shared<engine::Material>("Stream"));
            jug->streamMesh = stream->GetComponent<engine::MeshRenderer>();
            // Picking the jug up is what tells the carrier to begin its watch, so a jug must be
            // taken through Hold before it is asked to pour.
            p->OnPicked.Add(engine::bind(jug, &LiquidCarrier::OnContainerPicked));
        });
        Step();
        return jug;
    }
    // Takes any component and looks up the Pickable beside it, so jugs, the powder pack and a
    // plain item can all be passed.
    bool Hold(bool left, engine::Component* c) {
        return KitchenScene::Hold(left, c->gameObject().GetComponent<Pickable>());
    }
    // Presses pour and waits for the reach and the tilt.
    void PourAndTilt() {
        pour->Pour();
        StepSeconds(1.0f);
    }
    void EndAndReturn() {
        // The ending isn't immediate: the hand is still finishing 0.8 seconds after the call, and
        // 1.2 is enough for it to clear its flags and targets.
        pour->EndPouring();
        StepSeconds(1.2f);
    }
    Pouring* pour = nullptr;
    LiquidGrow* bowl = nullptr;
};

// The cup fills the right hand but carries no liquid, so the choice must rest on the carrier and
// not on whether the hand is empty.
TEST_F(Pour, TheRightHandPoursFirstAndTheLeftOnlyWhenTheRightHasNoCarrier) {
    LiquidCarrier* leftJug = Jug(true, 5.0f);
    ASSERT_TRUE(Hold(false, Item("Cup", false)));
    ASSERT_TRUE(Hold(true, leftJug));
    PourAndTilt();
    EXPECT_TRUE(pour->LeftHandStillPouring);
    EXPECT_FALSE(pour->RightHandStillPouring);
    EXPECT_EQ(hands().leftStickTarget.get(), leftJug->LeftIkTarget.get());
    EXPECT_GT(hands().leftHandRWeight, 0.9f);
    EXPECT_TRUE(leftJug->pouring);
    const engine::Transform& arms = player.arms->transform();
    // The offsets run along the arms' own axes, not the world's. With the values set in Jug the
    // target sits 0.35 below the aim and 0.3 nearer the player.
    const Vec3 above = AimPoint(true) + arms.up() * leftJug->IKElevation + arms.forward() * leftJug->zOffset;
    EXPECT_LT(Vec3::Distance(leftJug->LeftIkTarget->position(), above), 1e-4f);
    EndAndReturn();
    EXPECT_FALSE(pour->LeftHandStillPouring);
    EXPECT_EQ(hands().leftStickTarget.get(), nullptr);
    EXPECT_FALSE(leftJug->pouring);

    // A carrier in each hand: the right one pours, and the end ends it.
    engine::Destroy(&hands().curPicked->gameObject());
    hands().DropRightHandObjectBackToPosition();
    LiquidCarrier* rightJug = Jug(false, 5.0f);
    ASSERT_TRUE(Hold(false, rightJug));
    PourAndTilt();
    EXPECT_TRUE(rightJug->pouring);
    EXPECT_FALSE(leftJug->pouring);
    EXPECT_EQ(hands().leftStickTarget.get(), nullptr);
    EndAndReturn();
    EXPECT_FALSE(rightJug->pouring);
    EXPECT_FALSE(pour->RightHandStillPouring);
    EXPECT_EQ(hands().rightStickTarget.get(), nullptr);
}

// The second press comes 0.3 seconds into the ending. At 0.8 seconds the old ending still owns the
// hand; at 1.2 it has cleared, and one more second covers the new reach and tilt.
TEST_F(Pour, APourPressedWhileTheHandIsStillEndingWaitsForTheEnding) {
    LiquidCarrier* jug = Jug(false, 5.0f);
    ASSERT_TRUE(Hold(false, jug));
    PourAndTilt();
    pour->EndPouring();
    StepSeconds(0.3f);
    pour->Pour();
    StepSeconds(0.5f);
    EXPECT_FALSE(jug->pouring);
    EXPECT_TRUE(pour->RightHandStillPouring) << "still the old pour's ending";
    // The target alone can't tell the two pours apart, as both use the same jug; the carrier's
    // pouring flag does that.
    EXPECT_EQ(hands().rightStickTarget.get(), jug->RightIkTarget.get());
    StepSeconds(0.4f);
    StepSeconds(1.0f);
    EXPECT_TRUE(jug->pouring) << "the new pour went ahead once the ending had cleared";
    EXPECT_EQ(hands().rightStickTarget.get(), jug->RightIkTarget.get());
}

// With 0.3 units the flow lasts about 0.3 seconds, too little for the bowl, so the jug empties
// while the bowl is still part full.
TEST_F(Pour, AJugThatRunsDryBeforeTheBowlIsFullWarnsOnceAndItsTailStillRunsOut) {
    LiquidCarrier* jug = Jug(false, 0.3f);
    // Copied before the pour, because the surface sinks as the jug drains.
    const Vec3 full = jug->surface->transform().localPosition();
    ASSERT_TRUE(Hold(false, jug));
    ASSERT_TRUE(jug->lid->OverFlow) << "a full jug's liquid is up at its spout";
    PourAndTilt();
    // The flow has to start within the last 0.3 seconds of the helper's one-second wait: any
    // earlier and the jug would already be dry here, any later and nothing would have drained yet.
    // A change to the reach or tilt time shows up at this line first.
    ASSERT_TRUE(jug->pouring);
    EXPECT_GT(bowl->filledAmount, 0.0f);
    EXPECT_LT(jug->liquidAmount, 0.3f);
    EXPECT_LT(jug->surface->transform().localPosition().y, full.y) << "the surface sinks as it drains";
    StepSeconds(1.0f);
    EXPECT_FALSE(jug->pouring) << "empty";
    EXPECT_LT(bowl->filledAmount, 1.0f);
    EXPECT_EQ(Traced("toast").size(), 1u);
    EXPECT_TRUE(TracedWith("toast", {{"text", "Oop! You Wasted All Milk."}}));
    EXPECT_LT(Vec3::Distance(jug->surface->transform().localPosition(), jug->BasePosition), 1e-5f);
    // The stream stops being fed when the jug runs dry, but its texture keeps scrolling until the
    // tail is out; only then does the offset return to zero.
    StepSeconds(0.5f);
    EXPECT_EQ(jug->textureOffset, Vec2(0, 0)) << "the stream's tail has left";
    EXPECT_EQ(jug->streamMaterial->GetTextureOffset("_MainTex"), Vec2(0, 0));
    EndAndReturn();
    // Ending the pour of a jug that is already dry must not warn a second time.
    EXPECT_EQ(Traced("toast").size(), 1u);
}

// The jug holds 2.5 units, enough for both stages. It still runs dry, after about 2.5 seconds, so
// the missing warning is due to the full bowl and not to liquid left over.
TEST_F(Pour, AJugThatFillsItsBowlRunsDryWithoutAWarning) {
    LiquidCarrier* jug = Jug(false, 2.5f);
    ASSERT_TRUE(Hold(false, jug));
    PourAndTilt();
    StepSeconds(2.5f);
    EXPECT_FLOAT_EQ(bowl->filledAmount, 1.0f);
    EXPECT_FALSE(jug->pouring);
    EXPECT_TRUE(Traced("toast").empty());
    EXPECT_EQ(KitchenLines({{"event", "stage"}}), 2);
}

// The same jug is picked twice, so its pick handler runs twice. If the first watch lived on, two
// of them would drain the jug and half a second would cost about 1.0 instead of 0.5.
TEST_F(Pour, ANewPickEndsTheWatchOfTheLastOne) {
    LiquidCarrier* jug = Jug(false, 5.0f);
    ASSERT_TRUE(Hold(false, jug));
    hands().DropRightHandObjectBackToPosition();
    ASSERT_TRUE(Hold(false, jug));
    PourAndTilt();
    // Read after the tilt, so the time spent reaching doesn't count towards the rate.
    const float before = jug->liquidAmount;
    StepSeconds(0.5f);
    EXPECT_NEAR(before - jug->liquidAmount, 0.5f, 0.05f) << "one stream drains at its own rate";
}

// Calls GrowLiquid directly, without a jug, so each call is one growth step and the stage limits
// can be met exactly.
TEST_F(Pour, AContainerGrowsStageByStage) {
    struct Case {
        std::vector<Vec3> scales;
        // The first stage covers two of the listed scales, so it ends at two divided by their
        // number: 2/2 is full at once, 2/3 leaves a second stage to go.
        float afterFirstStage;
    };
    for (const Case& c :
         {Case{{{1, 0.1f, 1}, {1, 1, 1}}, 1.0f}, Case{{{1, 0.1f, 1}, {1, 0.5f, 1}, {1, 1, 1}}, 2.0f / 3}}) {
        SCOPED_TRACE(c.scales.size());
        // Both cases use the same bowl, so the stage index, its progress and the fill must go back
        // to zero along with the new scales.
        bowl->scale = c.scales;
        bowl->scalingElement = 0;
        bowl->percent = 0;
        bowl->filledAmount = 0;
        Step();
        bowl->GrowLiquid();
        EXPECT_NEAR(bowl->filledAmount, bowl->percent * 2 / c.scales.size(), 1e-6f);
        while (bowl->percent < 1.0f) bowl->GrowLiquid();
        EXPECT_NEAR(bowl->filledAmount, c.afterFirstStage, 1e-6f);
        EXPECT_EQ(bowl->transform().localScale(), c.scales[1]);
        // The call after a finished stage moves on to the next one if there is one. With three
        // scales the index becomes 1 and the fill drops back; with two the bowl simply stays full.
        bowl->GrowLiquid();
        if (c.scales.size() == 3) {
            EXPECT_EQ(bowl->scalingElement, 1);
            EXPECT_LT(bowl->filledAmount, 0.1f) << "the second stage starts again from near nothing";
            while (bowl->percent < 1.0f) bowl->GrowLiquid();
        }
        EXPECT_FLOAT_EQ(bowl->filledAmount, 1.0f);
        bowl->GrowLiquid();
        EXPECT_FLOAT_EQ(bowl->filledAmount, 1.0f) << "and stays full";
        EXPECT_EQ(bowl->transform().localScale(), c.scales.back());
    }
}

// The pour runs over two frames: the first shows the pile and raises the event, the next frees it
// from the pack and gives it to physics.
TEST_F(Pour, PowderDropsItsPileAtOnceAndLetsItFallFromTheNextFrame) {
    PowderCarrier* pack = nullptr;
    GameObject* pile = nullptr;
    GameObject* dummy = nullptr;
    engine.Build([&] {
        Pickable* p = Item("Flour", false);
        pack = p->gameObject().AddComponent<PowderCarrier>();
        pack->RightIkTarget = HandTarget("FlourRightIk", -100);
        pack->LeftIkTarget = HandTarget("FlourLeftIk", 100);
        pile = engine.CreateObject("FlourPile", &p->transform());
        pile->AddComponent<engine::SphereCollider>()->SetRadius(0.03f);
        auto* body = pile->AddComponent<engine::Rigidbody>();
        // Held still, with its Ingredient switched off and the object hidden, so the pile moves
        // with the pack and can't count as an ingredient until it is poured.
        body->SetIsKinematic(true);
        auto* ingredient = pile->AddComponent<Ingredient>();
        ingredient->name = "Flour";
        ingredient->SetEnabled(false);
        pile->SetActive(false);
        pack->pile = &pile->transform();
        dummy = engine.CreateObject("FlourInside", &p->transform());
        pack->DummySurface = dummy;
    });
    int poured = 0;
    pack->OnPour.AddListener([&] { ++poured; });
    ASSERT_TRUE(Hold(false, pack));
    pour->Pour();
    StepSeconds(0.5f);
    // The tilt is played; the pour comes at the end of it.
    StepSeconds(0.35f);
    ASSERT_TRUE(pack->pouring);
    EXPECT_TRUE(pile->activeSelf());
    EXPECT_EQ(poured, 1);
    Step();
    EXPECT_FALSE(pile->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(pile->GetComponent<Ingredient>()->enabled());
    // Cut loose from the pack, or the pile would go on following the hand instead of falling.
    EXPECT_EQ(pile->transform().parent(), nullptr);
    EXPECT_FALSE(dummy->activeSelf());
    EXPECT_EQ(pile->layer(), Layers::kCamera1);
    // Taken once the body is free, so the drop measured below is the fall alone.
    const float y = pile->transform().position().y;
    StepSeconds(0.3f);
    EXPECT_LT(pile->transform().position().y, y - 0.1f) << "falling";
    EndAndReturn();
    // The event is raised again by the time the ending is through, so one pour with its ending
    // gives two calls to a listener.
    EXPECT_EQ(poured, 2);
}

}  // namespace
}  // namespace salon::testing
