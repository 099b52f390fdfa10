// The effect pool, the barber-mode arms and the orbit camera.

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "src/hair/CameraMovement.h"
#include "src/interaction/DummyHands.h"
#include "src/interaction/ObjectPooling.h"
#include "tests/support/GameFixture.h"

namespace salon::testing {
namespace {

using engine::Quat;
using engine::Vec3;

// Exercises the pool of reusable effect copies, the two-handed barber arms and the orbit camera,
// each built from bare engine objects without the player scene. The pool tests lend copies for a
// set time and step the clock past their return, while a counter in the template's factory shows
// how many were really made. The orbit tests drive the camera with simulated fingers and measure
// its true distance from the target. Component fields are filled in before the first step, and
// results are read after stepping.
class Pool : public GameFixture {
protected:
    // Returns a Ref rather than a raw pointer because a surplus pool destroys itself, and the Ref
    // then reads as null.
    engine::Ref<ObjectPooling> MakePool(int capacity, const char* name = "HairFxPool") {
        engine::Ref<ObjectPooling> pool;
        engine.Build([&] {
            engine::GameObject* obj = engine.CreateObject(name);
            pool = obj->AddComponent<ObjectPooling>();
            pool->poolCapacity = capacity;
            pool->OriginalTemplate = {"FallingHair", [this](engine::Engine& e) {
                                          // Counts each call of the factory, so a copy created
                                          // late, during play, would raise the total above the
                                          // capacity.
                                          ++made;
                                          return e.CreateObject("FallingHair");
                                      }};
        });
        Step();
        return pool;
    }
    int made = 0;
};

TEST_F(Pool, CopiesAreMadeOnceAndLentInARing) {
    ObjectPooling* pool = MakePool(3).get();
    ASSERT_EQ(ObjectPooling::instance.get(), pool);
    ASSERT_EQ(pool->clone.size(), 3u);
    // Idle copies wait inactive under the pool's own transform; the checks after a return look for
    // this same state.
    for (auto& c : pool->clone) {
        EXPECT_FALSE(c->gameObject().activeSelf());
        EXPECT_EQ(c->parent(), &pool->transform());
    }
    const Quat fall = Quat::Euler(90, 0, 0);
    engine::GameObject* first = pool->GenerateNext({1, 0, 0}, fall, nullptr, 1.0f);
    StepSeconds(0.5f);
    pool->GenerateNext({2, 0, 0}, fall, nullptr, 5.0f);
    pool->GenerateNext({3, 0, 0}, fall, nullptr, 5.0f);
    ASSERT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), nullptr);
    EXPECT_LT(Quat::Angle(first->transform().rotation(), fall), 0.01f);

    // A fourth request takes over the oldest copy, which jumps to the new place...
    engine::GameObject* again = pool->GenerateNext({4, 0, 0}, fall, nullptr, 5.0f);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->transform().position(), (Vec3{4, 0, 0}));
    EXPECT_EQ(pool->curIndex, 1);
    // ...and the return booked for its first use still sends it back then.
    StepSeconds(0.6f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), &pool->transform());
    EXPECT_EQ(made, 3) << "nothing is made during play";
}

TEST_F(Pool, ACopyLentToAParentFollowsItThenComesBack) {
    ObjectPooling* pool = MakePool(2).get();
    engine::GameObject* head = engine.CreateObject("Head");
    engine::GameObject* copy = pool->GenerateNext({0, 1, 0}, Quat::identity(), &head->transform(), 1.0f);
    EXPECT_EQ(copy->transform().position(), (Vec3{0, 1, 0}));
    // The copy was placed at world (0, 1, 0) with the head at the origin, so moving the head by 5
    // in x must carry it to (5, 1, 0).
    head->transform().SetPosition({5, 0, 0});
    EXPECT_EQ(copy->transform().position(), (Vec3{5, 1, 0}));
    StepSeconds(1.1f);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().parent(), &pool->transform());

    // A copy destroyed along with its borrower leaves its slot empty, not a crash.
    engine::GameObject* lent = pool->GenerateNext({0, 0, 0}, Quat::identity(), &head->transform(), 5.0f);
    ASSERT_NE(lent, nullptr);
    engine::Destroy(head);
    Step();
    pool->GenerateNext({0, 0, 0}, Quat::identity(), nullptr, 1.0f);
    EXPECT_EQ(pool->GenerateNext({0, 0, 0}, Quat::identity(), nullptr, 1.0f), nullptr);
    // Runs past the 5 s return booked for the destroyed copy, which must find nothing to send back
    // and do no harm.
    StepSeconds(6.0f);
}

TEST_F(Pool, ASecondPoolRemovesItselfAndAnEmptyPoolPlacesNothing) {
    ObjectPooling* first = MakePool(0, "First").get();
    // The first pool keeps the shared instance even with no capacity. The second asks for two
    // copies, yet the counter stays at 0, so it must step aside before making them.
    engine::Ref<ObjectPooling> second = MakePool(2, "Second");
    Step();
    EXPECT_EQ(second.get(), nullptr) << "removed with its object";
    EXPECT_EQ(engine.Find("Second"), nullptr);
    EXPECT_EQ(ObjectPooling::instance.get(), first);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(first->GenerateNext({0, 0, 0}, Quat::identity(), nullptr, 1.0f), nullptr);
}

// ---------------------------------------------------------------- barber-mode arms

TEST_F(Pool, BarberArmsDriveOneHandAtATimeRightFirst) {
    engine::GameObject* arms = engine.CreateObject("BarberArms");
    auto* anim = arms->AddComponent<engine::Animator>();
    // Both hold indices have to exist as Int parameters, because the poses set further down are
    // read back through them.
    anim->AddParameter("RightHoldIndex", engine::AnimatorControllerParameterType::Int);
    anim->AddParameter("LeftHoldIndex", engine::AnimatorControllerParameterType::Int);
    engine::GameObject* rHand = engine.CreateObject("R", &arms->transform());
    engine::GameObject* lHand = engine.CreateObject("L", &arms->transform());
    anim->BindIKBone(engine::AvatarIKGoal::RightHand, &rHand->transform());
    anim->BindIKBone(engine::AvatarIKGoal::LeftHand, &lHand->transform());
    auto* hands = arms->AddComponent<DummyHands>();
    hands->anim = anim;
    engine::GameObject* tool = engine.CreateObject("ScissorGrip");
    tool->transform().SetPositionAndRotation({0.2f, 1.0f, 0.5f}, Quat::Euler(0, 0, 45));
    engine::GameObject* other = engine.CreateObject("OtherGrip");
    other->transform().SetPosition({-0.2f, 1.0f, 0.5f});

    // Both targets are set at once to show the priority: the right hand reaches its grip, while
    // the left keeps zero weight and stays at the origin.
    hands->RightTarget = &tool->transform();
    hands->LeftTarget = &other->transform();
    Step();
    EXPECT_LT(Vec3::Distance(rHand->transform().position(), tool->transform().position()), 1e-4f);
    EXPECT_LT(Quat::Angle(rHand->transform().rotation(), tool->transform().rotation()), 0.05f);
    EXPECT_EQ(anim->ikGoal(engine::AvatarIKGoal::LeftHand).positionWeight, 0.0f) << "only one hand at a time";
    EXPECT_EQ(lHand->transform().position(), Vec3::zero());

    // Clearing the right target is what hands the turn to the left; its own target has been
    // waiting since the start.
    hands->RightTarget = nullptr;
    Step();
    EXPECT_LT(Vec3::Distance(lHand->transform().position(), other->transform().position()), 1e-4f);

    // Whatever index is asked for, the right hand's parameter reads 2, whereas the left hand
    // passes its index through, as the 3 below shows.
    for (int index : {0, 1, 3}) {
        hands->SetRightHandPose(index);
        EXPECT_EQ(anim->GetInteger("RightHoldIndex"), 2) << "the right hand has one grip";
    }
    hands->SetLeftHandPose(3);
    EXPECT_EQ(anim->GetInteger("LeftHoldIndex"), 3);
}

// ---------------------------------------------------------------- orbit camera

class Orbit : public GameFixture {
protected:
    void SetUpOrbit(bool withTarget) {
        engine.Build([&] {
            engine::GameObject* cam = engine.CreateObject("BarberCamera");
            cam->transform().SetPosition({0.0f, 1.7f, -1.0f});
            if (withTarget) {
                head = engine.CreateObject("HeadPoint");
                head->transform().SetPosition({0.0f, 1.6f, 0.0f});
            }
            orbit = cam->AddComponent<CameraMovement>();
            orbit->maxDistance = 2.0f;
            orbit->minDistance = 0.6f;
            // Left unset when no head was made, which is the case where the component has to
            // supply its own target.
            if (head) orbit->target = &head->transform();
        });
        Step();
    }
    // Measured from the two transforms rather than the component's own distance fields, so it
    // shows where the camera really is. It needs a target to be set.
    float Distance() const { return Vec3::Distance(orbit->transform().position(), orbit->target->position()); }
    CameraMovement* orbit = nullptr;
    engine::GameObject* head = nullptr;
};

TEST_F(Orbit, EnablingPutsTheCameraAtTheFarthestZoom) {
    SetUpOrbit(true);
    // The camera starts 1.0 behind and 0.1 above the head, so the measured distance is the root of
    // 1.01, about 1.005. The camera itself is nevertheless moved out to maxDistance, 2.0.
    EXPECT_NEAR(orbit->distance, std::sqrt(1.0f + 0.01f), 1e-4f) << "re-measured";
    EXPECT_NEAR(Distance(), 2.0f, 1e-3f);
    orbit->SetEnabled(false);
    // Moved to 0.8 from the head while disabled; enabling again must discard that and return to
    // 2.0.
    orbit->transform().SetPosition({0.0f, 1.6f, -0.8f});
    orbit->SetEnabled(true);
    Step();
    EXPECT_NEAR(Distance(), 2.0f, 1e-3f);
}

TEST_F(Orbit, WithoutATargetOneIsMadeAheadOfTheCamera) {
    SetUpOrbit(false);
    engine::GameObject* made = engine.Find("Cam Target");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(orbit->target.get(), &made->transform());
    // The camera sits at z -1 facing along +z, so a target at z 4 is 5 units ahead at the same
    // height.
    EXPECT_LT(Vec3::Distance(made->transform().position(), {0.0f, 1.7f, 4.0f}), 1e-4f);
}

TEST_F(Orbit, DraggingOrbitsWithinThePitchLimitsAndPinchingZooms) {
    SetUpOrbit(true);
    // A long drag down, then up: the pitch stays within its limits; yaw is free.
    Drag({400, 500}, {900, 100}, 40);
    EXPECT_GE(orbit->yDeg, -80.0f);
    EXPECT_LE(orbit->yDeg, 80.0f);
    Drag({400, 100}, {400, 590}, 40);
    EXPECT_GE(orbit->yDeg, -80.0f);
    EXPECT_LE(orbit->yDeg, 80.0f);
    const float yaw = orbit->xDeg;
    Drag({100, 300}, {700, 300}, 40);
    // The yaw is left unwrapped, so one long drag can add more than a full turn to xDeg.
    EXPECT_GT(orbit->xDeg - yaw, 360.0f) << "yaw keeps turning";
    StepSeconds(2.0f);
    EXPECT_NEAR(Distance(), 2.0f, 1e-3f) << "orbiting keeps the distance";

    // Spreading two fingers brings the camera closer, never nearer than the minimum.
    TouchDown(0, {390, 300});
    TouchDown(1, {410, 300});
    Step();
    // The fingers start 20 pixels apart and each moves 6 per frame, so the gap grows by 12 a step
    // and reaches 740 after 60 steps.
    for (int i = 1; i <= 60; ++i) {
        TouchMove(0, {390.0f - 6.0f * i, 300});
        TouchMove(1, {410.0f + 6.0f * i, 300});
        Step();
    }
    EXPECT_LT(Distance(), 1.9f);
    // Continues from step 61 so the fingers do not jump, and spreads far beyond what is needed to
    // press against the minimum.
    for (int i = 61; i <= 400; ++i) {
        TouchMove(0, {390.0f - 6.0f * i, 300});
        TouchMove(1, {410.0f + 6.0f * i, 300});
        Step();
    }
    // The wanted distance stops exactly at the minimum, while the real one is only required to lie
    // between there and 0.7.
    EXPECT_FLOAT_EQ(orbit->desiredDistance, 0.6f);
    EXPECT_GE(Distance(), 0.6f - 1e-3f);
    EXPECT_LT(Distance(), 0.7f);
    TouchUp(0);
    TouchUp(1);
    Step();

    // Three fingers do nothing.
    const Vec3 before = orbit->transform().position();
    // Angle and zoom are saved as well as position, and compared exactly, so even a tiny change
    // from the three-finger move would be caught.
    const float pitch = orbit->yDeg, distance = orbit->currentDistance;
    TouchDown(0, {100, 100});
    TouchDown(1, {200, 100});
    TouchDown(2, {300, 100});
    Step();
    for (int i = 1; i < 10; ++i) {
        TouchMove(0, {100.0f + 10 * i, 100.0f + 10 * i});
        Step();
    }
    EXPECT_EQ(orbit->yDeg, pitch);
    EXPECT_EQ(orbit->currentDistance, distance);
    EXPECT_LT(Vec3::Distance(orbit->transform().position(), before), 1e-3f);
}

TEST(CameraMovementClamp, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, expected;
    };
    // One turn is added or removed at most, then the limits apply: -370 becomes -10 and 370
    // becomes 10. For -725 a single turn gives -365, which clamps to -80 and not to the equivalent
    // -5.
    for (const Case c : {Case{-370.0f, -10.0f}, Case{370.0f, 10.0f}, Case{100.0f, 80.0f}, Case{-100.0f, -80.0f},
                         Case{45.0f, 45.0f}, Case{-725.0f, -80.0f}})
        EXPECT_FLOAT_EQ(CameraMovement::ClampAngle(c.angle, -80.0f, 80.0f), c.expected) << c.angle;
}

}  // namespace
}  // namespace salon::testing
