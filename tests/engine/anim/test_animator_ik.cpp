/*
 * Tests the animator's inverse kinematics pass: during Step it calls OnAnimatorIK on components of
 * its object, which set goals and weights, and the bound bones are then placed from what they
 * left. A hand is blended from its hold pose toward the goal, and a head is turned to a look-at
 * target. Goals count only when set inside the pass, and a hand that nobody drives falls back to
 * its hold pose. The other tests destroy bones and components between steps, or add a component in
 * the middle of a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"

using namespace engine;

namespace {

// Drives the right hand toward a goal with one weight for position and rotation.
class Reach : public Component {
public:
    Animator* anim = nullptr;
    Vec3 goal;
    Quat goalRotation;
    float weight = 0.0f;
    std::vector<int> layers;
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        anim->SetIKPosition(AvatarIKGoal::RightHand, goal);
        anim->SetIKRotation(AvatarIKGoal::RightHand, goalRotation);
        anim->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
        anim->SetIKRotationWeight(AvatarIKGoal::RightHand, weight);
    }
};

class LookAt : public Component {
public:
    Animator* anim = nullptr;
    Vec3 target;
    void OnAnimatorIK(int) override {
        anim->SetLookAtPosition(target);
        anim->SetLookAtWeight(1.0f, 0.0f, 1.0f);
    }
};

class AnimatorIKTest : public ::testing::Test {
protected:
    void SetUp() override {
        arms = engine.CreateObject("Arms");
        anim = arms->AddComponent<Animator>();
        reach = arms->AddComponent<Reach>();
        reach->anim = anim;
        hold = engine.CreateObject("HoldPose", &arms->transform());
        // The hold pose lies at x = 1 and the goal at x = 3, both with y and z at 0, so the effect
        // of the weight can be read from the hand's x.
        hold->transform().SetLocalPosition({1, 0, 0});
        hand = engine.CreateObject("RightHand", &arms->transform());
        collider = engine.CreateObject("HandCollider", &hand->transform());
        collider->transform().SetLocalPosition({0, 0, 0.1f});
        // The second transform is the bone that gets moved, the third the pose it takes at weight
        // 0.
        anim->BindIKBone(AvatarIKGoal::RightHand, &hand->transform(), &hold->transform());
        reach->goal = {3, 0, 0};
        reach->goalRotation = Quat::Euler(0, 90, 0);
    }
    Engine engine;
    Services services = InstallServices(engine, TestServiceSettings());
    GameObject* arms = nullptr;
    Animator* anim = nullptr;
    Reach* reach = nullptr;
    GameObject *hold = nullptr, *hand = nullptr, *collider = nullptr;
};

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST_F(AnimatorIKTest, PassRunsOncePerLayerOnlyOnOverridingComponents) {
    anim->layerCount = 3;
    engine.Step(0.02f);
    EXPECT_EQ(reach->layers, (std::vector<int>{0, 1, 2}));

    reach->SetEnabled(false);
    engine.Step(0.02f);
    // Still the three calls of the first step, so the disabled component was passed over.
    EXPECT_EQ(reach->layers.size(), 3u);

    reach->SetEnabled(true);
    anim->ikPass = false;
    engine.Step(0.02f);
    EXPECT_EQ(reach->layers.size(), 3u);
}

TEST_F(AnimatorIKTest, BoundHandBlendsBetweenHoldPoseAndGoalByWeight) {
    // The expected x is 1 + weight * (3 - 1), so a weight of 0.5 gives 2.
    struct Case {
        float weight;
        float x;
    } cases[] = {{0.0f, 1.0f}, {0.5f, 2.0f}, {1.0f, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        reach->weight = c.weight;
        engine.Step(0.02f);
        ExpectNear(hand->transform().position(), {c.x, 0, 0});
        // The hold pose is unrotated, so the blend starts at identity. At weight 0.5 the hand
        // turns 45 of the 90 degrees and carries the collider to about (2.071, 0, 0.071).
        Quat expectRot = Quat::Slerp(Quat::identity(), reach->goalRotation, c.weight);
        EXPECT_LT(Quat::Angle(hand->transform().rotation(), expectRot), 0.01f);
        // The collider below the hand travels with the reach.
        ExpectNear(collider->transform().position(), Vec3{c.x, 0, 0} + expectRot * Vec3{0, 0, 0.1f});
        // What the pass left is on record.
        EXPECT_FLOAT_EQ(anim->ikGoal(AvatarIKGoal::RightHand).positionWeight, c.weight);
        ExpectNear(anim->GetIKPosition(AvatarIKGoal::RightHand), {3, 0, 0});
    }

    // Nobody drives the hand: it goes back to its hold pose, which moves with the rig.
    reach->SetEnabled(false);
    // The hold pose is a child of the rig, so its local (1, 0, 0) becomes (1, 5, 0) in the world.
    // The weight of 1 left by the last case must not linger.
    arms->transform().SetPosition({0, 5, 0});
    engine.Step(0.02f);
    ExpectNear(hand->transform().position(), {1, 5, 0});
    EXPECT_EQ(anim->ikGoal(AvatarIKGoal::RightHand).positionWeight, 0.0f);
}

TEST_F(AnimatorIKTest, LookAtTurnsTheHeadAndGoalsOutsideThePassAreIgnored) {
    GameObject* head = engine.CreateObject("Head", &arms->transform());
    auto* look = arms->AddComponent<LookAt>();
    look->anim = anim;
    look->target = {5, 0, 0};  // to the right of a head that faces +z
    anim->BindLookAtBone(&head->transform());
    engine.Step(0.02f);
    ExpectNear(head->transform().forward(), {1, 0, 0});
    EXPECT_FLOAT_EQ(anim->lookAt().weight, 1.0f);

    anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);  // outside OnAnimatorIK
    EXPECT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
}

TEST_F(AnimatorIKTest, DestroyedBonesAndComponentsAreSkipped) {
    reach->weight = 1.0f;
    // First the bone goes while reach still asks for full weight, then the component that set the
    // goal. After that the recorded weight must be back at 0.
    engine.Destroy(hand);
    engine.Step(0.02f);
    engine.Destroy(reach);
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(anim->ikGoal(AvatarIKGoal::RightHand).positionWeight, 0.0f);
}

namespace {

// Takes its animator in Start, as game code does, and counts its IK calls.
class StartsThenReaches : public Component {
public:
    Animator* anim = nullptr;
    int calls = 0;
    int callsBeforeStart = 0;
    void Start() override { anim = gameObject().GetComponent<Animator>(); }
    // A null anim shows that Start has not run yet; the conditional picks which of the two
    // counters is incremented.
    void OnAnimatorIK(int) override { ++(anim ? calls : callsBeforeStart); }
};

// Adds the reaching component from its update, part-way through a frame.
class AddsReacherOnUpdate : public Component {
public:
    StartsThenReaches* added = nullptr;
    // The frame is already under way here, so its IK pass could meet the new component before
    // Start has run. The check on added keeps it to a single component.
    void Update() override {
        if (!added) added = gameObject().AddComponent<StartsThenReaches>();
    }
};

}  // namespace

TEST_F(AnimatorIKTest, ComponentAddedMidFrameHasStartedBeforeItsFirstIKCall) {
    auto* adder = arms->AddComponent<AddsReacherOnUpdate>();
    for (int i = 0; i < 3; ++i) engine.Step(0.02f);
    ASSERT_NE(adder->added, nullptr);
    EXPECT_EQ(adder->added->callsBeforeStart, 0);
    EXPECT_GT(adder->added->calls, 0);
}
