// Customers in the salon are alive: they blink, glance and giggle, follow
// the barber with a look, wear a shirt drawn at random, and beam with a
// happy sound when their haircut passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "src/hair/BlinkSetting.h"
#include "src/hair/DifferentCloths.h"
#include "src/hair/LookAtPosition.h"
#include "src/hair/mBehaviourManager.h"
#include "src/hair/mExpressionsManager.h"
#include "tests/e2e/GamePlaySceneTest.h"

namespace salon::testing {
namespace {

using engine::GameObject;
using engine::Vec3;

using SalonCustomers = GamePlaySceneTest;

// Steps the salon scene and judges the customer by the head's blend shape weights, its direction
// and the traced sounds. Each test first waits until a customer with a hair style exists, since
// the components are fetched from that customer. Expressions come and go, so the tests keep the
// highest weight seen over many frames instead of reading one moment, and sounds are compared with
// a count taken beforehand.
TEST_F(SalonCustomers, ACustomerInTheChairBlinksGlancesSpeaksAndIsDressed) {
    StartPlaying();
    ASSERT_TRUE(StepUntil([&] { return First() && First()->curHairStyle; }, 5.0f));
    GameObject& c = First()->gameObject();
    auto* face = c.GetComponent<mExpressionsManager>();
    auto* mood = c.GetComponent<mBehaviourManager>();
    auto* clothes = c.GetComponent<DifferentCloths>();
    ASSERT_NE(face, nullptr);
    ASSERT_NE(mood, nullptr);
    ASSERT_NE(c.GetComponent<LookAtPosition>(), nullptr);
    ASSERT_NE(clothes, nullptr);
    engine::SkinnedMeshRenderer* head = face->skinnedMeshRenderer.get();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->blendShapeCount(), 5);
    EXPECT_EQ(head->gameObject().name(), "Head");
    EXPECT_TRUE(First()->curHairStyle->transform().IsChildOf(head->transform())) << "the hair sits on the head";

    // The shirt is one of the clothes' materials, on every clothed part.
    ASSERT_FALSE(clothes->bodyParts.empty());
    // The first part's material serves as the reference: it must be in the list, and the other
    // parts must share the same one, so a shirt mixed from two materials fails.
    const engine::MaterialPtr shirt = clothes->bodyParts.front()->sharedMaterial();
    EXPECT_NE(std::find(clothes->materials.begin(), clothes->materials.end(), shirt), clothes->materials.end());
    for (const auto& part : clothes->bodyParts) EXPECT_EQ(part->sharedMaterial(), shirt);

    float blink = 0, expression = 0;
    const size_t voicesBefore = CountTraced("sound", {{"source", "Head"}});
    // Watches 1800 frames, because a blink is short and a single reading at the end could easily
    // miss it.
    for (int i = 0; i < 60 * 30; ++i) {
        Step();
        blink = std::max(blink, head->GetBlendShapeWeight(mExpressionsManager::kBlink));
        // Smile and wink share one peak, so either of them is enough to pass.
        expression = std::max({expression, head->GetBlendShapeWeight(mExpressionsManager::kSmile),
                               head->GetBlendShapeWeight(mExpressionsManager::kWink)});
    }
    EXPECT_GT(blink, 50.0f) << "the eyes close now and then";
    EXPECT_GT(expression, 20.0f) << "a cheeky smile or wink";
    EXPECT_GT(CountTraced("sound", {{"source", "Head"}}), voicesBefore) << "and a voice";
}

TEST_F(SalonCustomers, TheCustomerFollowsTheBarberWithALookButHoldsStillInTheChair) {
    StartPlaying();
    ASSERT_TRUE(StepUntil([&] { return First() && First()->curHairStyle; }, 5.0f));
    GameObject& c = First()->gameObject();
    // A reference to the live transform, so the later checks read where the head points at that
    // moment.
    engine::Transform& head =
        First()->gameObject().GetComponent<mExpressionsManager>()->skinnedMeshRenderer->transform();
    const Vec3 side = c.transform().right();
    // Standing off to the customer's right, in front of the chair.
    const Vec3 at = head.position() + side * 1.2f + c.transform().forward() * 0.8f;
    // Only the sideways and forward parts of the spot are used; the height is set to zero, since
    // the point was worked out from the head.
    M().FPSPlayer->transform().SetPosition({at.x, 0, at.z});
    StepSeconds(3.0f);
    // A head facing straight ahead gives 0 here, and 0.15 means a turn of roughly nine degrees
    // towards that side.
    EXPECT_GT(Vec3::Dot(head.forward(), side), 0.15f) << "the head turns toward the barber";

    ASSERT_TRUE(TakeTool(0));
    ASSERT_TRUE(SitDownToCut());
    StepSeconds(4.0f);
    // The limit is tight: 0.99 allows only about eight degrees between the head and the body's
    // forward direction.
    EXPECT_GT(Vec3::Dot(head.forward(), c.transform().forward()), 0.99f) << "facing the mirror while being cut";
}

TEST_F(SalonCustomers, APassedHaircutMakesTheCustomerBeamAndSayItIsHappy) {
    StartPlaying();
    ASSERT_TRUE(StepUntil([&] { return First() && First()->curHairStyle; }, 5.0f));
    Customer* customer = First();
    auto* face = customer->gameObject().GetComponent<mExpressionsManager>();
    // Any cut passes here; the Done button hands it in.
    Level()->MinimumAccuracy = 0.0f;
    M().DoneBtn->SetActive(true);
    // Taken before the tap, so a happy sound made at any time after the hand-in counts.
    const size_t enjoysBefore = CountSounds("Enjoy");
    TapOn(*M().DoneBtn);
    ASSERT_TRUE(StepUntil([&] { return CountTraced("customer", {{"passed", true}}) > 0; }, 10.0f));
    float smile = 0;
    // Starts only once the pass is traced and keeps the peak of 120 frames, so the smile may rise
    // late or fade again before the end.
    for (int i = 0; i < 120; ++i) {
        Step();
        smile = std::max(smile, face->skinnedMeshRenderer->GetBlendShapeWeight(mExpressionsManager::kSmile));
    }
    EXPECT_GT(smile, 60.0f);
    EXPECT_GT(CountSounds("Enjoy"), enjoysBefore);
}

}  // namespace
}  // namespace salon::testing
