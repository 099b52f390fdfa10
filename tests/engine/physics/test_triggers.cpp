#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Deactivates whatever enters its object's trigger, from inside the callback.
struct Deactivator final : Component {
    void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
};

// A static trigger "zone" (1 m cube at the origin) and a kinematic "blade"
// (0.2 m cube) that starts at x = -2; both record their callbacks.
class TriggerTest : public PhysicsTest {
protected:
    TriggerTest() { Build(); }
    void Build() {
        zone = Box("zone", {0, 0, 0}, {1, 1, 1}, true);
        Record(zone);
        blade = Box("blade", {-2, 0, 0}, {0.2f, 0.2f, 0.2f});
        blade->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Record(blade);
    }
    void MoveBladeTo(float x) { blade->transform().SetPosition({x, 0, 0}); }
    // Puts the blade inside the zone and lets the enter pass.
    void Overlap() {
        MoveBladeTo(0);
        Steps(1);
        ASSERT_EQ(Take(), (Lines{"zone enter blade", "blade enter zone"}));
    }

    GameObject* zone;
    GameObject* blade;
};

TEST_F(TriggerTest, KinematicBodyThroughStaticTriggerEntersStaysExits) {
    std::vector<Lines> frames;
    for (float x : {-1.5f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 1.5f}) {
        MoveBladeTo(x);
        Steps(1);
        frames.push_back(Take());
    }
    const Lines none;
    const Lines stay{"zone stay blade", "blade stay zone"};
    EXPECT_EQ(frames, (std::vector<Lines>{none,
                                          none,
                                          {"zone enter blade", "blade enter zone"},
                                          stay,
                                          stay,
                                          {"zone exit blade", "blade exit zone"},
                                          none}));
    EXPECT_EQ(world().overlapCount(), 0u);
}

TEST_F(TriggerTest, LeavingTheWorldDeliversExitsToLiveSidesOnly) {
    const Lines stay{"zone stay blade", "blade stay zone"};
    struct Case {
        const char* what;
        std::function<void()> act;
        Lines atOnce;      // logged by the action itself
        Lines afterwards;  // logged over the next two frames
    };
    const Case cases[] = {
        {"blade collider disabled",
         [this] { blade->GetComponent<BoxCollider>()->SetEnabled(false); },
         {"zone exit blade", "blade exit zone"},
         {}},
        {"blade object deactivated", [this] { blade->SetActive(false); }, {"zone exit blade"}, {}},
        {"zone object deactivated", [this] { zone->SetActive(false); }, {"blade exit zone"}, {}},
        {"blade object destroyed",
         [this] { engine.Destroy(blade); },
         {},
         {"zone stay blade", "blade stay zone", "zone exit blade"}},
        {"zone collider destroyed",
         [this] { engine.Destroy(zone->GetComponent<BoxCollider>()); },
         {},
         {"zone stay blade", "blade stay zone", "zone exit blade", "blade exit zone"}},
        {"blade body destroyed: two statics no longer pair",
         [this] { engine.Destroy(blade->GetComponent<Rigidbody>()); },
         {},
         {"zone stay blade", "blade stay zone", "zone exit blade", "blade exit zone"}},
        {"blade recorder destroyed mid-overlap",
         [this] { engine.Destroy(blade->GetComponent<Recorder>()); },
         {},
         {"zone stay blade", "zone stay blade"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene per case.
        for (Transform* r : std::vector<Transform*>(engine.roots())) engine.Destroy(&r->gameObject());
        Steps(1);
        Take();
        Build();
        Overlap();
        c.act();
        EXPECT_EQ(Take(), c.atOnce);
        Steps(2);
        EXPECT_EQ(Take(), c.afterwards);
    }
}

TEST_F(TriggerTest, ReenabledColliderEntersAgain) {
    Overlap();
    auto* box = blade->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    Take();
    box->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"zone enter blade", "blade enter zone"}));
}

// Whether an object is told at all follows the listeners it has now: one
// whose only listener went hears nothing (its pair goes on), and one given
// a listener while inside hears from the next step.
TEST_F(TriggerTest, ListenersThatComeAndGoWhileInsideAreHeardAccordingly) {
    Overlap();
    engine.Destroy(zone->GetComponent<Recorder>());
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"blade stay zone"}));
    Record(zone);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"zone stay blade", "blade stay zone"}));
    MoveBladeTo(2);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"zone exit blade", "blade exit zone"}));
}

TEST_F(TriggerTest, DeactivatingTheOtherSideInsideEnterEndsThePairCleanly) {
    zone->AddComponent<Deactivator>();
    MoveBladeTo(0);
    Steps(1);
    // The blade left before it heard its enter, so it hears nothing.
    EXPECT_EQ(Take(), (Lines{"zone enter blade", "zone exit blade"}));
    Steps(2);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(world().overlapCount(), 0u);
}

TEST_F(TriggerTest, StaticCollidersNeverReportEachOther) {
    GameObject* other = Box("other", {0.2f, 0, 0}, {1, 1, 1}, true);
    Record(other);
    GameObject* solid = Box("solid", {-0.2f, 0, 0}, {1, 1, 1});
    Record(solid);
    Steps(3);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(world().overlapCount(), 0u);

    // A body added at run time makes the solid one report against both triggers.
    solid->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"zone enter solid", "solid enter zone", "other enter solid", "solid enter other"}));
}

TEST_F(TriggerTest, ChildCollidersBelongToTheBodyAbove) {
    blade->SetActive(false);
    GameObject* cart = engine.CreateObject("cart");
    cart->transform().SetPosition({-3, 0, 0});
    auto* body = cart->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    Record(cart);
    GameObject* tip = Box("tip", {-3, 0, 0}, {0.2f, 0.2f, 0.2f}, false, &cart->transform());
    Box("tail", {-3.1f, 0, 0}, {0.2f, 0.2f, 0.2f}, true, &cart->transform());
    EXPECT_EQ(tip->GetComponent<BoxCollider>()->attachedRigidbody(), body);
    EXPECT_EQ(zone->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);

    cart->transform().SetPosition({0, 0, 0});
    Steps(1);
    // The tip and tail touch each other but share a body: only the zone pairs.
    // The body's object hears what its child colliders touch.
    EXPECT_EQ(Take(), (Lines{"zone enter tip", "cart enter zone", "zone enter tail", "cart enter zone"}));
}

}  // namespace
}  // namespace physics_test
