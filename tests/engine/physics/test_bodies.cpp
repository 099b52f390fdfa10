#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// A 10 x 1 x 10 floor whose top is at y = 0.
class BodyTest : public PhysicsTest {
protected:
    BodyTest() { Box("floor", {0, -0.5f, 0}, {10, 1, 10}); }

    GameObject* Ball(const Vec3& pos, float radius = 0.5f) {
        GameObject* o = engine.CreateObject("ball");
        o->transform().SetPosition(pos);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        o->AddComponent<Rigidbody>();
        return o;
    }
};

TEST_F(BodyTest, DynamicBodyFallsUnderGravityAndLandsOnStaticBox) {
    GameObject* ball = Ball({0, 5, 0});
    Steps(25);  // 0.5 s of free fall
    const float t = 0.5f;
    // Semi-implicit Euler lands a little below the closed form.
    EXPECT_NEAR(ball->transform().position().y, 5.0f - 0.5f * 9.81f * t * t, 0.06f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -9.81f * t, 0.05f);

    Steps(150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().magnitude(), 0.0f, 0.05f);
}

TEST_F(BodyTest, GravityAndBodySettingsApply) {
    GameObject* floating = Ball({-3, 5, 0});
    floating->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* kinematic = Ball({3, 5, 0});
    kinematic->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* pushed = Ball({0, 5, 0});
    world().SetGravity({0, 0, 0});
    pushed->GetComponent<Rigidbody>()->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    Steps(50);
    EXPECT_NEAR(floating->transform().position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(kinematic->transform().position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(pushed->transform().position().z, 2.0f, 0.01f);
    EXPECT_NEAR(pushed->transform().position().y, 5.0f, 1e-4f);
}

TEST_F(BodyTest, DelayedBodyRemovalStopsTheFallLater) {
    GameObject* ball = Ball({0, 50, 0});
    engine.Destroy(ball->GetComponent<Rigidbody>(), 0.5f);
    Steps(20);
    ASSERT_NE(ball->GetComponent<Rigidbody>(), nullptr);
    const float falling = ball->transform().position().y;
    EXPECT_LT(falling, 50.0f);
    Steps(10);
    EXPECT_EQ(ball->GetComponent<Rigidbody>(), nullptr);
    const float stopped = ball->transform().position().y;
    Steps(10);
    EXPECT_EQ(ball->transform().position().y, stopped);
    // Its collider stays, now static.
    RaycastHit hit;
    ASSERT_TRUE(world().Raycast(Ray{{0, 60, 0}, {0, -1, 0}}, 100, hit));
    EXPECT_EQ(hit.collider->name(), "ball");
    EXPECT_FALSE(hit.rigidbody);
}

TEST_F(BodyTest, CollidersAddedAtRunTimeJoinTheBody) {
    GameObject* zone = Box("zone", {0, 1, 0}, {4, 0.2f, 4}, true);
    Record(zone);
    // A falling bunch that gets its colliders only after it was made: a
    // trigger to be noticed and a solid one to land with.
    GameObject* bunch = engine.CreateObject("bunch");
    bunch->transform().SetPosition({0, 3, 0});
    bunch->AddComponent<Rigidbody>();
    Steps(5);
    const float before = bunch->transform().position().y;
    EXPECT_LT(before, 3.0f);
    auto* sensor = bunch->AddComponent<BoxCollider>();
    sensor->SetIsTrigger(true);
    sensor->SetSize({0.2f, 0.2f, 0.2f});
    bunch->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    EXPECT_EQ(sensor->attachedRigidbody(), bunch->GetComponent<Rigidbody>());
    Steps(150);
    EXPECT_NEAR(bunch->transform().position().y, 0.1f, 0.03f);
    Lines lines = Take();
    // Both colliders passed through the zone: an enter and an exit for each.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "zone enter bunch"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "zone exit bunch"), 2);
    EXPECT_NEAR(bunch->GetComponent<BoxCollider>()->bounds().center.y, 0.1f, 0.03f);
}

// Bare bodies (cut tips) crowd together and can touch nothing: each falls as
// a lone one does, through the floor, and bodies that can collide still do
// while the crowd comes and goes.
TEST_F(BodyTest, BodiesWithoutCollidersFallAloneThroughTheCrowd) {
    auto bare = [&](const Vec3& pos) {
        GameObject* o = engine.CreateObject("tip");
        o->transform().SetPosition(pos);
        o->AddComponent<Rigidbody>();
        return o;
    };
    GameObject* lone = bare({4, 1, 0});
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 24; ++i)
        crowd.push_back(bare({-2 + 0.001f * static_cast<float>(i), 1, 0.002f * static_cast<float>(i % 5)}));
    GameObject* ball = Ball({0, 3, 0});
    Steps(25);
    for (size_t i = 0; i < crowd.size(); i += 2) engine.Destroy(crowd[i]);
    Steps(25);
    EXPECT_LT(lone->transform().position().y, -3.0f);
    for (size_t i = 1; i < crowd.size(); i += 2) {
        EXPECT_EQ(crowd[i]->transform().position().y, lone->transform().position().y) << i;
        EXPECT_EQ(crowd[i]->GetComponent<Rigidbody>()->velocity().y, lone->GetComponent<Rigidbody>()->velocity().y);
    }
    // A tip that gets a collider stops being bare and lands.
    crowd[1]->AddComponent<SphereCollider>()->SetRadius(0.1f);
    crowd[1]->transform().SetPosition({-2, 1, 0});
    crowd[1]->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Steps(100);
    EXPECT_NEAR(crowd[1]->transform().position().y, 0.1f, 0.03f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
}

// A body with nothing solid is moved by the world itself, not by Bullet.
// Each case runs one such body beside a twin that Bullet moves (a solid
// sphere of the size a bare body would have had, far from anything it
// could touch), with the same settings and the same pushes, and the two
// must go the same way: falling, damped, spun, pushed in every mode, and
// put to sleep and woken.
TEST_F(BodyTest, BodiesWithNothingSolidMoveAsBulletMovesTheirTwins) {
    struct Case {
        const char* what;
        float mass, drag, angularDrag;
        bool gravity;
        Vec3 velocity, spin;  // spin in degrees per second
        std::function<void(Rigidbody&, int step)> push;
        int steps;
    };
    const Case cases[] = {
        {"falls from rest", 1, 0, 0.05f, true, {}, {}, nullptr, 50},
        {"thrown, spinning, damped", 2.5f, 0.4f, 0.3f, true, {1, 2, -3}, {90, -40, 200}, nullptr, 60},
        {"spun faster than a step may turn", 1, 0, 0, false, {}, {0, 4000, 0}, nullptr, 10},
        {"pushed every step", 0.5f, 0.1f, 0.05f, true, {}, {},
         [](Rigidbody& b, int) { b.AddForce({0.3f, 4, -1}); }, 40},
        {"pushed once each way", 3, 0, 0.05f, true, {}, {},
         [](Rigidbody& b, int step) {
             if (step == 2) b.AddForce({1, 0, 0}, ForceMode::Impulse);
             if (step == 5) b.AddForce({0, 0, 2}, ForceMode::VelocityChange);
             if (step == 8) b.AddForce({0, 20, 0}, ForceMode::Acceleration);
             if (step == 11) b.AddTorque({0, 0, 1e-5f}, ForceMode::Impulse);
             if (step == 14) b.AddTorque({30, 0, 0}, ForceMode::VelocityChange);
             if (step == 17) b.AddTorque({0, 1e-4f, 0});
             if (step == 20) b.AddTorque({0, 0, 50}, ForceMode::Acceleration);
         },
         30},
        {"drifts slowly, sleeps, is woken", 1, 0, 0.05f, false, {0.3f, 0, 0}, {},
         [](Rigidbody& b, int step) {
             if (step == 130) b.AddForce({0, 0, 0.2f}, ForceMode::VelocityChange);
         },
         160},
        {"teleported while asleep", 1, 0, 0.05f, false, {0.1f, 0, 0}, {},
         [](Rigidbody& b, int step) {
             if (step == 120) b.transform().SetPosition(b.transform().position() + Vec3{0, 0.5f, 0});
         },
         140},
    };
    int place = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++place;
        auto make = [&](bool solid) {
            GameObject* o = engine.CreateObject(solid ? "twin" : "bare");
            o->transform().SetPosition({solid ? 100.0f : -100.0f, 50.0f, 40.0f * static_cast<float>(place)});
            o->transform().SetRotation(Quat::Euler(10, 20, 30));
            if (solid) o->AddComponent<SphereCollider>()->SetRadius(0.01f);
            auto* b = o->AddComponent<Rigidbody>();
            b->SetMass(c.mass);
            b->SetDrag(c.drag);
            b->SetAngularDrag(c.angularDrag);
            b->SetUseGravity(c.gravity);
            b->SetVelocity(c.velocity);
            b->SetAngularVelocity(c.spin);
            return b;
        };
        Rigidbody* bare = make(false);
        Rigidbody* twin = make(true);
        const Vec3 apart = twin->transform().position() - bare->transform().position();
        for (int step = 0; step < c.steps; ++step) {
            if (c.push) {
                c.push(*bare, step);
                c.push(*twin, step);
            }
            Steps(1);
            ASSERT_EQ(bare->IsSleeping(), twin->IsSleeping()) << "step " << step;
            const Vec3 at = bare->transform().position() + apart, want = twin->transform().position();
            ASSERT_NEAR((at - want).magnitude(), 0.0f, 1e-4f * (1.0f + (want - apart).magnitude())) << "step " << step;
            ASSERT_NEAR(Quat::Angle(bare->transform().rotation(), twin->transform().rotation()), 0.0f, 0.05f)
                << "step " << step;
            ASSERT_NEAR((bare->velocity() - twin->velocity()).magnitude(), 0.0f, 1e-4f * (1 + twin->velocity().magnitude()))
                << "step " << step;
            ASSERT_NEAR((bare->angularVelocity() - twin->angularVelocity()).magnitude(), 0.0f,
                        1e-3f * (1 + twin->angularVelocity().magnitude()))
                << "step " << step;
        }
    }
}

TEST_F(BodyTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    Box("wall", {0, 5, 10}, {4, 4, 0.05f});
    world().SetGravity({0, 0, 0});
    GameObject* fast = Ball({0, 5, 0}, 0.1f);
    auto* body = fast->GetComponent<Rigidbody>();
    body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    body->SetVelocity({0, 0, 200});  // 4 m per step against a 5 cm wall
    Steps(10);
    EXPECT_LT(fast->transform().position().z, 10.0f);
}

TEST_F(BodyTest, ChildCollidersMakeOneCompoundBody) {
    GameObject* table = engine.CreateObject("table");
    table->transform().SetPosition({0, 2, 0});
    table->AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) Box("leg", {x, 1.75f, 0}, {0.2f, 0.5f, 0.2f}, false, &table->transform());
    Steps(150);
    // Rests on its legs, level.
    EXPECT_NEAR(table->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(Quat::Angle(table->transform().rotation(), Quat::identity()), 0.0f, 1.0f);
}

}  // namespace
}  // namespace physics_test
