// The customer's face and mood: expressions moving on the head's blend
// shapes, the 5 s mood loop, naughty episodes and delayed sounds, clothes,
// look-at and animator parameters kept across hiding.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/hair/HeadMesh.h"
#include "content/sounds/HairSounds.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "src/hair/CutSceneObjectOnEnable.h"
#include "src/hair/DifferentCloths.h"
#include "src/hair/LookAtPosition.h"
#include "src/hair/PreserveAnimatorOnDisable.h"
#include "src/hair/RandomClothes.h"
#include "src/hair/mBehaviourManager.h"
#include "src/hair/mExpressionsManager.h"
#include "tests/support/GameFixture.h"

namespace salon {
namespace {

using engine::Vec3;
using E = mExpressionsManager;

// Builds a customer whose head renderer carries the blend shapes and whose expression manager
// writes to them. A test calls an expression or a mood, steps the engine, then reads the result
// back as channel weights through W() or as traced sounds through SoundsOf(). The mood manager is
// left out until AddMood(), because its repeating loop would start expressions and sounds of its
// own. Tests that need a quiet mood step one frame and then cancel that loop before they call a
// behaviour.
class FaceTest : public testing::GameFixture {
protected:
    FaceTest() {
        customer = engine.CreateObject("Customer");
        auto* headObj = engine.CreateObject("Head", &customer->transform());
        face = headObj->AddComponent<engine::SkinnedMeshRenderer>();
        face->SetSharedMesh(content::BuildHeadMesh());
        expr = customer->AddComponent<mExpressionsManager>();
        expr->skinnedMeshRenderer = face;
        // Quick enough to see within a few seconds of a test.
        expr->smileSetting.smileSpeed = 3.0f;
        expr->winkSetting.winkSpeed = 3.0f;
        expr->painSetting.showPainSpeed = 3.0f;
        // With blinking on, the blink channel would move by itself during tests of other
        // expressions; the tests that need it set their own speed.
        expr->blinkSetting.shouldBlink = false;
    }
    // The sounds and the audio source are set before the next frame runs. Callers step once before
    // CancelInvoke(), so that the loop is already pending when they cancel it.
    mBehaviourManager* AddMood() {
        source = customer->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        auto* b = customer->AddComponent<mBehaviourManager>();
        b->audioManager = source;
        b->naughtySound = content::MakeNaughtySounds();
        b->enjoySound = content::MakeEnjoySounds();
        b->painSound = content::MakePainSounds();
        return b;
    }
    float W(int channel) const { return face->GetBlendShapeWeight(channel); }
    // Counts by name prefix, so a test need not know which clip of a group was drawn.
    int SoundsOf(const std::string& prefix) const { return static_cast<int>(CountSounds(prefix)); }

    engine::GameObject* customer = nullptr;
    engine::SkinnedMeshRenderer* face = nullptr;
    mExpressionsManager* expr = nullptr;
    // Null until AddMood() runs.
    engine::AudioSource* source = nullptr;
};

TEST_F(FaceTest, EachExpressionMovesOnlyItsChannels) {
    // Holds a pointer to a member function, so one loop can start each expression through
    // (e->*c.op)().
    struct Case {
        const char* name;
        void (E::*op)();
        std::vector<int> up;  // channels that must rise well above 0
    };
    // The variants with animation must move the same channel as their plain forms.
    const Case cases[] = {
        {"Smile", &E::Smile, {E::kSmile}},
        {"Wink", &E::Wink, {E::kWink}},
        {"WinkWithAnimation", &E::WinkWithAnimation, {E::kWink}},
        {"ShowPain", &E::ShowPain, {E::kPain}},
        {"LookLeftRight", &E::LookLeftRight, {E::kLookLeftRight}},
        {"LookLeftRightWithAnimation", &E::LookLeftRightWithAnimation, {E::kLookLeftRight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh face per case, so one expression's flags do not leak into the next.
        auto* obj = engine.CreateObject(c.name);
        auto* skin = obj->AddComponent<engine::SkinnedMeshRenderer>();
        skin->SetSharedMesh(content::BuildHeadMesh());
        auto* e = obj->AddComponent<mExpressionsManager>();
        e->skinnedMeshRenderer = skin;
        e->smileSetting.smileSpeed = e->winkSetting.winkSpeed = e->painSetting.showPainSpeed = 3.0f;
        e->blinkSetting.shouldBlink = false;
        (e->*c.op)();
        // Only smile, wink and pain were sped up, so the wait must also be long enough for the two
        // glances at their default speed.
        StepSeconds(1.3f);
        for (int ch = 0; ch < E::kChannelCount; ++ch) {
            bool expected = std::find(c.up.begin(), c.up.end(), ch) != c.up.end();
            // The two limits leave a gap on purpose: a weight of 20 fails whether or not the
            // channel was expected to rise.
            if (expected) EXPECT_GT(skin->GetBlendShapeWeight(ch), 40.0f) << "channel " << ch;
            else EXPECT_LT(skin->GetBlendShapeWeight(ch), 1.0f) << "channel " << ch;
        }
        // Hidden so that this face stops running while the next cases step the same engine.
        obj->SetActive(false);
    }
}

TEST_F(FaceTest, ExpressionsFadeBackAndTheGlanceHoldsItsLastWeight) {
    expr->Smile();
    StepSeconds(2.0f);
    // Kept just under or at 100: the upper limit catches a weight that grows past the end of its
    // range.
    const float smiling = W(E::kSmile);
    EXPECT_GT(smiling, 90.0f);
    EXPECT_LE(smiling, 100.0f);
    expr->StopSmiling();
    StepSeconds(2.0f);
    EXPECT_LT(W(E::kSmile), 10.0f);

    expr->LookLeftRight();
    StepSeconds(1.1f);
    // Read with no frame between here and the stop, so the later comparison can ask for the same
    // value.
    const float glance = W(E::kLookLeftRight);
    EXPECT_GT(glance, 5.0f);
    // The glance was started by the plain LookLeftRight(), so this also shows that the one stop
    // serves both forms.
    expr->StopLookLeftRightWithAnimation();
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(W(E::kLookLeftRight), glance);
}

TEST_F(FaceTest, BlinkRunsAsATriangleWaveOfPeriodTwoHundredOverSpeed) {
    // The default speed of 0.02 makes one wave last 10 000 s; a customer that
    // should visibly blink needs a faster one, here a 4 s wave.
    expr->blinkSetting = BlinkSetting{};
    // The fresh settings above also undo the fixture's switched-off blinking. At speed 50 the
    // period is 200 / 50 = 4 s, so readings one second apart fall on 50, 100, 50 and 0.
    expr->blinkSetting.blinkSpeed = 50.0f;
    std::vector<float> samples;
    for (int i = 0; i < 4; ++i) {
        StepSeconds(1.0f);
        samples.push_back(W(E::kBlink));
    }
    // The weight moves 50 per second, so a tolerance of 2 allows a timing error of 0.04 s, a few
    // frames.
    EXPECT_NEAR(samples[0], 50.0f, 2.0f);
    EXPECT_NEAR(samples[1], 100.0f, 2.0f);
    EXPECT_NEAR(samples[2], 50.0f, 2.0f);
    EXPECT_NEAR(samples[3], 0.0f, 2.0f);
    // Stopped at the bottom of the wave: one second later a running blink would stand near 50
    // again, so a weight below 1 proves the stop.
    expr->StopBlinking();
    StepSeconds(1.0f);
    EXPECT_LT(W(E::kBlink), 1.0f);
}

TEST_F(FaceTest, AStoppedSmileStaysStoppedForWaveAndSmileUntilSmileClearsIt) {
    // A wave smile lasts 7 s.
    expr->WaveAndSmile();
    StepSeconds(6.0f);
    EXPECT_GT(W(E::kSmile), 90.0f);
    // Now 9 s after the start, 2 s past the end of the wave, which leaves the smile time to fade.
    StepSeconds(3.0f);
    EXPECT_LT(W(E::kSmile), 10.0f);

    // Its end left the smile stopped, so the next wave shows nothing...
    expr->WaveAndSmile();
    StepSeconds(2.0f);
    EXPECT_LT(W(E::kSmile), 10.0f);
    // ...until Smile() clears the stop.
    expr->Smile();
    StepSeconds(2.0f);
    EXPECT_GT(W(E::kSmile), 90.0f);
}

TEST_F(FaceTest, TwoNaughtyCallsWithinTwoSecondsGiveOneEpisodeAndOneSound) {
    auto* mood = AddMood();
    Step();
    mood->CancelInvoke();  // the mood loop would draw its own behaviours
    mood->NaughtyBehaviour();
    StepSeconds(1.0f);
    // Falls inside the first episode, so it must neither extend it nor queue a second sound.
    mood->NaughtyBehaviour();
    EXPECT_TRUE(mood->isNaughty);
    StepSeconds(1.2f);
    // 2.2 s after the first call. Had the second call restarted the 2 s episode, it would last
    // until 3 s and isNaughty would still be true.
    EXPECT_FALSE(mood->isNaughty);
    StepSeconds(3.0f);
    EXPECT_EQ(SoundsOf("Naughty"), 1);
    EXPECT_FALSE(mood->playingSound);
    // The episode left smile and wink stopped.
    StepSeconds(2.0f);
    EXPECT_LT(W(E::kSmile), 5.0f);
    EXPECT_LT(W(E::kWink), 5.0f);
}

TEST_F(FaceTest, WinSoundCancelsThePendingDelayedSoundAndPlaysAtOnce) {
    auto* mood = AddMood();
    Step();
    mood->CancelInvoke();
    mood->NaughtyBehaviour();
    // The flag is set as soon as a sound is waiting, before anything is heard.
    EXPECT_TRUE(mood->playingSound);
    mood->PlayWinSoundDialogue();
    EXPECT_FALSE(mood->playingSound);
    Step();
    EXPECT_EQ(SoundsOf("Enjoy"), 1);
    // Outlasts the sound delay, so a naughty sound that was not cancelled would have been counted
    // by now.
    StepSeconds(5.0f);
    EXPECT_EQ(SoundsOf("Naughty"), 0);

    // Only one delayed sound waits at a time.
    mood->PlaySoundOfHappiness();
    mood->PlaySoundOfHappiness();
    StepSeconds(5.0f);
    // One from the win sound and one from the two requests, the second of which is dropped while
    // the first waits.
    EXPECT_EQ(SoundsOf("Enjoy"), 2);
}

TEST_F(FaceTest, HidingTheCustomerDuringASoundDelayDoesNotSilenceItForGood) {
    auto* mood = AddMood();
    Step();
    mood->CancelInvoke();
    mood->PlaySoundOfHappiness();
    customer->SetActive(false);
    Step();
    customer->SetActive(true);
    mood->PlaySoundOfHappiness();
    StepSeconds(5.0f);
    // A count of 0 would mean that playingSound stayed set from the interrupted delay and blocked
    // the later request; 2 would mean that both requests were played.
    EXPECT_EQ(SoundsOf("Enjoy"), 1);
}

TEST_F(FaceTest, PainStopsTheMoodLoopForGoodAndOnlyBlinkingComesBack) {
    // A blink period of 200 / 400 = 0.5 s, short enough to show many waves once blinking returns.
    expr->blinkSetting.blinkSpeed = 400.0f;
    auto* mood = AddMood();
    Step();
    EXPECT_TRUE(mood->IsInvoking());
    mood->StartShowingPain();
    EXPECT_FALSE(mood->IsInvoking());
    StepSeconds(2.0f);
    EXPECT_GT(W(E::kPain), 90.0f);

    // Taken after the pain has started, so only sounds made from here on count against the mood
    // loop.
    const size_t soundsBefore = Traced("sound").size();
    mood->StopGirlPain();
    // Blinking comes back 3 s later and repeats; the pain is not cleared,
    // and no mood choice is made any more.
    float maxBlink = 0.0f;
    // 30 s at 60 frames a second, in which a live 5 s loop would have drawn about six times.
    for (int i = 0; i < 30 * 60; ++i) {
        Step();
        // The wave keeps returning to 0, so a single reading could miss it; the peak over all
        // frames cannot.
        maxBlink = std::max(maxBlink, W(E::kBlink));
        EXPECT_FALSE(mood->isNaughty);
    }
    EXPECT_GT(maxBlink, 20.0f);
    EXPECT_GT(W(E::kPain), 90.0f);
    EXPECT_EQ(Traced("sound").size(), soundsBefore);
}

TEST_F(FaceTest, TheMoodLoopKeepsPickingBehavioursEveryFiveSeconds) {
    expr->blinkSetting.blinkSpeed = 400.0f;
    auto* mood = AddMood();
    StepSeconds(120.0f);
    // Over 24 draws every behaviour with a sound has come up.
    EXPECT_GT(SoundsOf("Enjoy") + SoundsOf("Naughty"), 3);
    EXPECT_TRUE(mood->IsInvoking());
}

TEST_F(FaceTest, HidingAndShowingKeepsBoolIntAndFloatParametersButNotTriggers) {
    auto* anim = customer->AddComponent<engine::Animator>();
    anim->AddParameter("Sitting", engine::AnimatorControllerParameterType::Bool);
    anim->AddParameter("Mood", engine::AnimatorControllerParameterType::Int);
    anim->AddParameter("Lean", engine::AnimatorControllerParameterType::Float);
    anim->AddParameter("Wave", engine::AnimatorControllerParameterType::Trigger);
    anim->AddState({"Idle"});
    customer->AddComponent<PreserveAnimatorOnDisable>();
    Step();
    anim->SetBool("Sitting", true);
    anim->SetInteger("Mood", 3);
    anim->SetFloat("Lean", 0.75f);
    anim->SetTrigger("Wave");

    customer->SetActive(false);
    Step();
    customer->SetActive(true);
    Step();
    EXPECT_TRUE(anim->GetBool("Sitting"));
    EXPECT_EQ(anim->GetInteger("Mood"), 3);
    EXPECT_FLOAT_EQ(anim->GetFloat("Lean"), 0.75f);
    EXPECT_FALSE(anim->GetBool("Wave"));
    // The saved values are dropped once restored, so they cannot overwrite later changes.
    EXPECT_TRUE(customer->GetComponent<PreserveAnimatorOnDisable>()->saved().empty());
}

TEST_F(FaceTest, ClothesComeFromTheirListsAndABadChoiceIsLoggedNotWorn) {
    auto mat = [](const char* n) { return std::make_shared<engine::Material>(n); };
    // Each part starts in "Skin", which makes a part that was never dressed easy to recognise.
    auto part = [&](const char* n) {
        auto* r = engine.CreateObject(n, &customer->transform())->AddComponent<engine::SkinnedMeshRenderer>();
        r->SetSharedMaterial(mat("Skin"));
        return r;
    };
    auto* clothes = customer->AddComponent<RandomClothes>();
    clothes->tops = {mat("TopA"), mat("TopB"), mat("TopC")};
    clothes->bottoms = {mat("JeansA"), mat("JeansB")};
    clothes->bodytops = {part("Shirt"), part("Sleeves")};
    clothes->bodybottoms = {part("Legs"), part("Hips")};

    auto* dress = customer->AddComponent<DifferentCloths>();
    dress->materials = {mat("Red"), mat("Blue")};
    dress->bodyParts = {part("Dress")};
    // An index into materials counted from 0, so 1 picks "Blue".
    dress->randomNo = 1;

    auto* broken = engine.CreateObject("Other")->AddComponent<DifferentCloths>();
    broken->materials = {mat("Green")};
    // The coat hangs under the customer, not under "Other": a part is reached through bodyParts,
    // not through the object tree.
    broken->bodyParts = {part("Coat")};
    // Past the end of a list of one, so the part must keep its material and the log must say
    // "material 4 of 1".
    broken->randomNo = 4;
    Step();

    // The pick is random, so the test asks that both parts share one material and that it comes
    // from the list.
    auto top = clothes->bodytops[0]->sharedMaterial();
    EXPECT_EQ(clothes->bodytops[1]->sharedMaterial(), top);
    EXPECT_NE(std::find(clothes->tops.begin(), clothes->tops.end(), top), clothes->tops.end());
    auto bottom = clothes->bodybottoms[0]->sharedMaterial();
    EXPECT_EQ(clothes->bodybottoms[1]->sharedMaterial(), bottom);
    EXPECT_NE(std::find(clothes->bottoms.begin(), clothes->bottoms.end(), bottom), clothes->bottoms.end());
    EXPECT_EQ(dress->bodyParts[0]->sharedMaterial()->name, "Blue");
    EXPECT_EQ(broken->bodyParts[0]->sharedMaterial()->name, "Skin");
    EXPECT_TRUE(std::any_of(logLines().begin(), logLines().end(),
                            [](const std::string& l) { return l.find("material 4 of 1") != std::string::npos; }));
}

TEST_F(FaceTest, CompanionObjectsFollowTheirCutSceneObject) {
    auto* prop = engine.CreateObject("Prop");
    auto* other = engine.CreateObject("Other");
    prop->SetActive(false);
    auto* scene = engine.CreateObject("CutScene");
    // Hidden before the component is added, so relatedObjects is filled in before the scene is
    // first shown.
    scene->SetActive(false);
    scene->AddComponent<CutSceneObjectOnEnable>()->relatedObjects = {prop, other};
    scene->SetActive(true);
    EXPECT_TRUE(prop->activeSelf());
    scene->SetActive(false);
    EXPECT_FALSE(prop->activeSelf());
    // This one was visible from the start, yet it is hidden with the scene too.
    EXPECT_FALSE(other->activeSelf());
}

TEST_F(FaceTest, TheHeadLooksAtItsTargetDuringTheIKPass) {
    auto* anim = customer->AddComponent<engine::Animator>();
    anim->AddState({"Idle"});
    auto* look = customer->AddComponent<LookAtPosition>();
    look->target = &engine.CreateObject("Barber")->transform();
    look->target->SetPosition({0.3f, 1.6f, 0.8f});
    // The animator was not assigned by the test; the component has to find it on its own object
    // before the look-at can be applied.
    Step(2);
    EXPECT_EQ(look->anim.get(), anim);
    EXPECT_EQ(anim->lookAt().position, (Vec3{0.3f, 1.6f, 0.8f}));
    EXPECT_FLOAT_EQ(anim->lookAt().weight, 1.0f);
    // Only the head turns to the target; the body keeps its pose.
    EXPECT_FLOAT_EQ(anim->lookAt().bodyWeight, 0.0f);
    EXPECT_FLOAT_EQ(anim->lookAt().headWeight, 1.0f);
}

}  // namespace
}  // namespace salon
