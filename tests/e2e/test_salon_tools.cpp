// The hair tools at work in the salon, through input: the brush lathers the
// shaving patches whichever way it is drawn and the foam frees the razor;
// the razor shaves, and a dry patch hurts; the trimmer takes the short hair
// the scissors leave; the scissors snip with their blades and the hand;
// and the orbit keeps its side of the head after a stroke.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "src/common/Tags.h"
#include "src/hair/CameraMovement.h"
#include "src/hair/Clipping.h"
#include "src/hair/FoamChecker.h"
#include "src/hair/HairScript.h"
#include "src/hair/InstrumentController.h"
#include "src/hair/Scissor.h"
#include "src/hair/Triggerr1.h"
#include "src/hair/mExpressionsManager.h"
#include "src/interaction/ObjectPooling.h"
#include "tests/e2e/GamePlaySceneTest.h"

namespace salon::testing {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class SalonTools : public GamePlaySceneTest {
protected:
    // Turns the barber view with the side buttons until it faces `side`
    // (0 front, 1 the customer's right, 2 back, 3 left).
    void TurnTo(int side) {
        for (int i = 0; i < 4 && M().side != side; ++i) {
            TapOn(*Named(content::ControlNames::SideRight));
            StepSeconds(1.0f);
        }
        ASSERT_EQ(M().side, side);
    }
    std::vector<Triggerr1*> Patches() {
        return First()->curHairStyle->gameObject().GetComponentsInChildren<Triggerr1>(true);
    }
    // The patches the camera sees now.
    std::vector<Triggerr1*> InView() {
        std::vector<Triggerr1*> out;
        const Vec3 eye = engine::Camera::main()->transform().position();
        const Vec3 head = Converter().target->position();
        for (Triggerr1* p : Patches())
            if (p->gameObject().activeSelf() &&
                Vec3::Dot((p->transform().position() - head).normalized(), (eye - head).normalized()) > 0.5f)
                out.push_back(p);
        return out;
    }
    // A stroke down through a point: fast enough for the razor to shave.
    void DownThrough(const Vec3& p) {
        const Vec2 at = OnScreen(p);
        Stroke({at.x, at.y + 36}, {at.x, at.y - 36}, 8);
        StepSeconds(1.2f);
    }
    // Back to walking and the tool in hand down on the trolley where it came from.
    void PutToolBack() {
        TapOn(*Named(content::ControlNames::ExitBarber));
        StepSeconds(0.5f);
        Pickable* held = M().chefController->curPicked.get();
        ASSERT_NE(held, nullptr);
        const Vec3 home = held->myLocalPosition;
        StandAndAim({home.x + 0.8f, 0, home.z}, home);
        engine::GameObject* pick = Named(content::ControlNames::PickRight);
        ASSERT_TRUE(StepUntil([&] { return pick->activeInHierarchy(); }, 2.0f)) << "the trolley takes the tool";
        TapOn(*pick);
        ASSERT_TRUE(StepUntil([&] { return !M().chefController->rightHandOccupied; }, 4.0f));
        StepSeconds(1.0f);
    }
};

TEST_F(SalonTools, FoamFreesTheRazorWhichShavesAndADryPatchHurts) {
    StartWithStyle("Undercut");
    GameObject& razorOnRack = *M().tools[1];
    EXPECT_FALSE(razorOnRack.CompareTag(Tags::Pickable)) << "the razor waits for foam";
    const Vec3 razorAt = razorOnRack.transform().position();
    StandAndAim({razorAt.x + 0.7f, 0, razorAt.z}, razorAt);
    StepSeconds(0.5f);
    EXPECT_FALSE(Named(content::ControlNames::PickRight)->activeInHierarchy()) << "nothing offers to take it";

    ASSERT_TRUE(TakeTool(3));
    ASSERT_TRUE(SitDownToCut());
    TurnTo(3);
    const std::vector<Triggerr1*> left = InView();
    ASSERT_EQ(left.size(), 3u);
    // Down strokes, which a brush that only lathers going up would not.
    for (Triggerr1* p : left) DownThrough(p->transform().position());
    for (Triggerr1* p : left) {
        EXPECT_FALSE(p->generateParticles);
        EXPECT_EQ(p->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial()->name, "Foam")
            << "the foam shows";
    }
    EXPECT_EQ(FoamChecker::foam->FoamCount, 3);
    ASSERT_TRUE(StepUntil([&] { return razorOnRack.CompareTag(Tags::Pickable); }, 1.0f)) << "one side foamed is enough";

    PutToolBack();
    ASSERT_TRUE(TakeTool(1));
    ASSERT_TRUE(SitDownToCut());
    TurnTo(3);
    const int before = First()->curHairStyle->accuracyCalculator.CalculateTrisCount();
    auto* face = First()->gameObject().GetComponent<mExpressionsManager>();
    for (Triggerr1* p : left) DownThrough(p->transform().position());
    for (Triggerr1* p : left) EXPECT_FALSE(p->gameObject().activeSelf()) << "shaved off";
    EXPECT_LT(First()->curHairStyle->accuracyCalculator.CalculateTrisCount(), before) << "and counted as cut";
    EXPECT_LT(face->skinnedMeshRenderer->GetBlendShapeWeight(mExpressionsManager::kPain), 1.0f)
        << "foamed skin does not hurt";

    // The other side was never foamed.
    TurnTo(1);
    const std::vector<Triggerr1*> dry = InView();
    ASSERT_FALSE(dry.empty());
    const size_t painsBefore = CountSounds("Pain");
    float pain = 0;
    Triggerr1* first = dry.front();
    const Vec2 at = OnScreen(first->transform().position());
    Stroke({at.x, at.y + 36}, {at.x, at.y - 36}, 8);
    for (int i = 0; i < 30; ++i) {
        Step();
        pain = std::max(pain, face->skinnedMeshRenderer->GetBlendShapeWeight(mExpressionsManager::kPain));
    }
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_GT(pain, 40.0f) << "the customer winces";
    EXPECT_GT(CountSounds("Pain"), painsBefore) << "and yelps";
    int falling = 0;
    for (const auto& c : ObjectPooling::instance->clone)
        if (c && c->gameObject().activeSelf()) ++falling;
    EXPECT_GT(falling, 0) << "dry hair falls from the pool";
}

TEST_F(SalonTools, TheTrimmerTakesTheShortHairTheScissorsLeave) {
    StartWithStyle("Crop");
    std::vector<GameObject*> tufts;
    for (HairScript* h : First()->curHairStyle->gameObject().GetComponentsInChildren<HairScript>(true))
        if (std::find(h->HairTags.begin(), h->HairTags.end(), std::string("Trimmer")) != h->HairTags.end())
            tufts.push_back(&h->gameObject());
    ASSERT_GT(tufts.size(), 100u);
    const auto left = [&] {
        return std::count_if(tufts.begin(), tufts.end(), [](GameObject* t) { return t->activeSelf(); });
    };

    ASSERT_TRUE(TakeTool(0));
    ASSERT_TRUE(SitDownToCut());
    TurnTo(2);
    float r = 0;
    const Vec2 head = HeadOnScreen(&r);
    for (float dx : {-0.6f, 0.0f, 0.6f}) Stroke({head.x + dx * r, head.y + r}, {head.x + dx * r, head.y - r}, 24);
    EXPECT_EQ(left(), static_cast<long>(tufts.size())) << "the scissors pass over the short hair";

    PutToolBack();
    ASSERT_TRUE(TakeTool(2));
    ASSERT_TRUE(SitDownToCut());
    TurnTo(2);
    const int before = First()->curHairStyle->accuracyCalculator.CalculateTrisCount();
    // Up the back of the head, lane by lane.
    for (float dx = -0.9f; dx <= 0.9f; dx += 0.3f)
        Stroke({head.x + dx * r, head.y - r}, {head.x + dx * r, head.y + 0.2f * r}, 14);
    StepSeconds(1.0f);
    EXPECT_LT(left(), static_cast<long>(tufts.size()) - 20) << "the trimmer takes them";
    EXPECT_LT(First()->curHairStyle->accuracyCalculator.CalculateTrisCount(), before) << "and the cut counts them";
}

TEST_F(SalonTools, TheScissorsSnipWithTheirBladesAndTheHandNotAStutter) {
    StartPlaying();
    ASSERT_TRUE(TakeTool(0));
    ASSERT_TRUE(SitDownToCut());
    auto* scissor = dynamic_cast<Scissor*>(Converter().curInstrument.get());
    ASSERT_NE(scissor, nullptr);
    ASSERT_TRUE(scissor->dummyHandAnim);
    float r = 0;
    const Vec2 head = HeadOnScreen(&r);
    const size_t snipsBefore = CountSounds("ScissorSnip");
    bool blades = true, squeezing = true;
    constexpr int kFrames = 60;
    Stroke({head.x, head.y + r * 1.3f}, {head.x, head.y - r * 1.3f}, kFrames, [&] {
        for (const auto& a : scissor->scissorAnimations) blades = blades && a && a->isPlaying();
        squeezing =
            squeezing && scissor->dummyHandAnim->GetBool("Cut") && scissor->dummyHandAnim->currentStateName() == "Snip";
    });
    EXPECT_TRUE(blades) << "the blades open and shut through the stroke";
    EXPECT_TRUE(squeezing) << "and the hand works them";
    const size_t snips = CountSounds("ScissorSnip") - snipsBefore;
    const float snipLength = scissor->source->clip->length();
    EXPECT_GE(snips, 2u);
    EXPECT_LE(static_cast<float>(snips), kFrames * frameTime / snipLength + 2.0f) << "each snip plays out";
    StepSeconds(0.5f);
    EXPECT_FALSE(scissor->dummyHandAnim->GetBool("Cut"));
    for (const auto& a : scissor->scissorAnimations) EXPECT_FALSE(a->isPlaying());
}

TEST_F(SalonTools, AStrokeFromTheRightSideLeavesTheViewOnThatSide) {
    StartPlaying();
    ASSERT_TRUE(TakeTool(0));
    ASSERT_TRUE(SitDownToCut());
    TurnTo(1);
    const auto yaw = [] {
        const Vec3 f = engine::Camera::main()->transform().forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    };
    const float before = yaw();
    float r = 0;
    const Vec2 head = HeadOnScreen(&r);
    Stroke({head.x, head.y + r}, {head.x, head.y - r}, 20);
    StepSeconds(1.0f);
    // A small drag off the tool turns the orbit on again and nudges it.
    Drag({200, 600}, {210, 600}, 6);
    StepSeconds(1.0f);
    float turned = std::fabs(yaw() - before);
    if (turned > 180.0f) turned = 360.0f - turned;
    EXPECT_LT(turned, 20.0f) << "the view stays on the customer's right";
}

// Long hair cut beside the neck of a caped customer falls past the head
// and comes to rest on the cape, what misses it on the floor, never in the
// air or inside the body; a few seconds later it is gone.
TEST_F(SalonTools, ClippingsComeToRestOnTheCapeOrTheFloorAndThenGo) {
    StartWithStyle("Mane");
    ASSERT_TRUE(PutTheCapeOn());
    GameObject* cape = Named("CapeSurface");
    ASSERT_NE(cape, nullptr);
    ASSERT_TRUE(TakeTool(0));
    ASSERT_TRUE(SitDownToCut());
    TurnTo(1);
    float r = 0;
    const Vec2 head = HeadOnScreen(&r);
    for (float across : {-0.5f, 0.0f, 0.5f}) {
        Stroke({head.x + across * r, head.y - 0.5f * r}, {head.x + across * r, head.y - 2.5f * r}, 10);
        StepSeconds(0.3f);
    }
    StepSeconds(1.5f);
    auto* world = engine::PhysicsWorld::Of(engine);
    int onCape = 0, onFloor = 0, tips = 0;
    for (Clipping* c : engine.FindObjectsOfType<Clipping>()) {
        ++tips;
        ASSERT_TRUE(c->settled()) << "a tip still falls or hangs in the air";
        const auto& mesh = *c->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh();
        float lo = 1e9f;
        Vec3 mid{};
        for (const Vec3& v : mesh.vertices) {
            const Vec3 w = c->transform().TransformPoint(v);
            lo = std::min(lo, w.y);
            mid = mid + w * (1.0f / static_cast<float>(mesh.vertices.size()));
        }
        if (lo < 0.02f) {
            ++onFloor;
            continue;
        }
        // Straight above the cape's cloth where it lies, not under it.
        bool found = false;
        for (const engine::RaycastHit& hit : world->RaycastAll({{mid.x, mid.y + 0.5f, mid.z}, {0, -1, 0}}, 1.0f))
            if (hit.collider && &hit.collider->gameObject() == cape) {
                // On the cape's slope: within a centimetre and a half of it.
                EXPECT_NEAR(lo, hit.point.y, 0.015f) << "a tip lies off the cape";
                found = true;
                break;
            }
        EXPECT_TRUE(found) << "a tip came to rest at " << lo << " m over neither the cape nor the floor";
        onCape += found ? 1 : 0;
    }
    ASSERT_GT(tips, 0) << "the strokes cut nothing";
    EXPECT_GT(onCape, onFloor) << "most of what is cut beside the neck lands on the cape";
    StepSeconds(5.0f);
    EXPECT_EQ(Clipping::LiveCount(), 0u);
}

}  // namespace
}  // namespace salon::testing
