// Pickable objects on their own, and adjusting points catching what is
// dropped on them (the apron snapping onto a customer).

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "src/interaction/AdjustMe.h"
#include "src/interaction/AdjustingPoint.h"
#include "src/interaction/platform/ArmsRig.h"
#include "src/interaction/platform/Cloth.h"
#include "tests/src/interaction/HandsScene.h"
#include "tests/support/TraceReader.h"

namespace salon::testing {
namespace {

using engine::Quat;
using engine::Vec3;

class Pickables : public HandsScene {
protected:
    // Brings a collider of the given tag onto the object, as a hand would.
    engine::GameObject* Toucher(const std::string& tag, const Vec3& at) {
        engine::GameObject* t = engine.CreateObject("Toucher");
        if (!tag.empty()) t->SetTag(tag);
        t->transform().SetPosition(at + Vec3{0, 3, 0});
        auto* s = t->AddComponent<engine::SphereCollider>();
        s->SetRadius(0.05f);
        s->SetIsTrigger(true);
        auto* b = t->AddComponent<engine::Rigidbody>();
        b->SetIsKinematic(true);
        Step(2);
        t->transform().SetPosition(at);
        return t;
    }
};

TEST_F(Pickables, TouchesThatMustNotTakeTheObjectAreIgnored) {
    Build();
    const Vec3 at = scissors->transform().position();
    // Not a hand, while the hand reaches.
    scissors->RightGoingToPick = true;
    engine::GameObject* stick = Toucher("Untagged", at);
    Step(3);
    EXPECT_FALSE(scissors->Picked);
    engine::Destroy(stick);
    // The hand itself, sent there by its IK goal, while nobody reaches for it.
    scissors->RightGoingToPick = false;
    hands().rightTarget = &scissors->transform();
    hands().rPos = at;
    hands().rightHandPWeight = 1.0f;
    Step(3);
    ASSERT_LT(Vec3::Distance(player.rig->RightHand->position(), at), 1e-3f);
    EXPECT_FALSE(scissors->Picked);
    EXPECT_EQ(scissors->gameObject().tag(), "Pickable");
    // A second touch once taken does nothing either.
    hands().rightHandPWeight = 0.0f;
    Step(3);
    scissors->LeftGoingToPick = true;
    hands().leftTarget = &scissors->transform();
    hands().lPos = at;
    hands().leftHandPWeight = 1.0f;
    ASSERT_TRUE(StepUntil([&] { return scissors->Picked; }, 1.0f));
    hands().leftHandPWeight = 0.0f;
    Step(3);
    hands().rightHandPWeight = 1.0f;
    hands().rPos = player.rig->LeftHand->position();
    scissors->RightGoingToPick = true;
    Step(5);
    EXPECT_EQ(scissors->transform().parent(), player.rig->LeftHandCollider.get());
}

TEST_F(Pickables, BothHandsReachingTheRightHandWins) {
    Build();
    scissors->holdChildIndex = 12;  // the last point of each hand
    scissors->RightGoingToPick = scissors->LeftGoingToPick = true;
    // The left hand touches, yet the right point and right flag are used.
    hands().leftTarget = &scissors->transform();
    hands().lPos = scissors->transform().position();
    hands().leftHandPWeight = 1.0f;
    ASSERT_TRUE(StepUntil([&] { return scissors->Picked; }, 1.0f));
    hands().leftHandPWeight = 0.0f;
    ASSERT_TRUE(StepUntil([&] { return hands().rightHandOccupied || hands().leftHandOccupied; }, 6.0f));
    EXPECT_TRUE(hands().rightHandOccupied);
    EXPECT_FALSE(hands().leftHandOccupied);
    EXPECT_EQ(scissors->transform().parent(), player.rig->LeftHandCollider.get());
    // It settles toward the right hand's point 12 in the taking collider's frame.
    StepSeconds(2.0f);
    EXPECT_LT(Vec3::Distance(scissors->transform().localPosition(), player.rig->rightInHand[12]->localPosition()),
              0.011f);
    EXPECT_TRUE(TracedWith("pick", {{"hand", "right"}}));
}

TEST_F(Pickables, APickableMadeAtRunTimeRecordsItsPoseAtItsFirstFrame) {
    Build();
    Pickable* bunch = nullptr;
    engine.Build([&] { bunch = MakePickable("Bunch", &rack->transform(), {0.1f, 0, 0}); });
    bunch->transform().SetLocalPosition({0.3f, 0.0f, 0.0f});  // moved before its first frame
    Step();
    EXPECT_EQ(bunch->orgParent.get(), &rack->transform());
    EXPECT_EQ(bunch->myLocalPosition, (Vec3{0.3f, 0.0f, 0.0f}));
    bunch->transform().SetParent(nullptr, true);
    bunch->transform().SetPosition({5, 5, 5});
    bunch->ResetToOrignalPosition();
    EXPECT_EQ(bunch->transform().parent(), &rack->transform());
    EXPECT_LT(Vec3::Distance(bunch->transform().localPosition(), {0.3f, 0.0f, 0.0f}), 1e-5f);
}

TEST_F(Pickables, ADropJustAfterTakingStopsTheSettleInTheOldHand) {
    Build();
    // The rotation already matches the in-hand point, so that settle ends at
    // once and marks the hand full while the position settle still runs.
    rack->transform().SetRotation(Quat::identity());
    scissors->transform().SetLocalRotation(Quat::identity());
    Step(2);
    ASSERT_TRUE(PressRightPick());
    ASSERT_TRUE(StepUntil([&] { return hands().rightHandOccupied; }, 6.0f));
    ASSERT_GT(Vec3::Distance(scissors->transform().position(), player.rig->rightInHand[0]->position()), 0.02f);
    scissors->DropMe();
    hands().rightHandOccupied = false;
    hands().curPicked = nullptr;
    scissors->gameObject().GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    const Vec3 released = scissors->transform().localPosition();
    StepSeconds(1.0f);
    EXPECT_FALSE(hands().rightHandOccupied) << "an empty hand is not marked full by a stale settle";
    EXPECT_LT(Vec3::Distance(scissors->transform().localPosition(), released), 1e-4f) << "nothing drags it";
}

// ---------------------------------------------------------------- adjusting points

class Adjusting : public HandsScene {
protected:
    void BuildChair(float delay, float duration) {
        Build();
        engine.Build([&] {
            engine::GameObject* p = engine.CreateObject("ApronPoint");
            p->SetTag(Tags::Dropable);
            p->transform().SetPosition({0.0f, 1.2f, 1.0f});
            p->transform().SetRotation(Quat::Euler(0.0f, 30.0f, 0.0f));
            auto* zone = p->AddComponent<engine::BoxCollider>();
            zone->SetSize({0.6f, 0.6f, 0.4f});
            zone->SetIsTrigger(true);
            point = p->AddComponent<AdjustingPoint>();
            point->delay = delay;
            point->duration = duration;
            engine::GameObject* hint = engine.CreateObject("Hint", &p->transform());
            hint->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MakeCubeMesh({0.3f, 0.3f, 0.01f}));
            hint->AddComponent<engine::MeshRenderer>();
        });
        Step();
    }
    // The apron hanging on its hook where the scissors would lie.
    Pickable* MakeApron(bool cloth) {
        Pickable* apron = nullptr;
        engine.Build([&] {
            apron = MakePickable(cloth ? "Apron" : "Box", &rack->transform(), {}, 90.0f);
            adjust = apron->gameObject().AddComponent<AdjustMe>();
            if (cloth) {
                apron->gameObject().AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MakeQuadMesh(0.3f, 0.4f));
                apron->gameObject().AddComponent<engine::MeshRenderer>();
                apron->gameObject().AddComponent<Cloth>();
            }
        });
        scissors->gameObject().SetActive(false);
        Step();
        return apron;
    }
    // Takes the object off the hook, aims at the point and drops it there.
    void CarryAndDrop() {
        Step(2);
        ASSERT_TRUE(PressRightPick());
        ASSERT_TRUE(StepUntil([&] { return hands().rightHandOccupied; }, 6.0f));
        StepSeconds(2.0f);
        Look(26.0f);
        Step(2);
        ASSERT_EQ(player.rightLabel->text, "Dropable");
        ASSERT_TRUE(PressRightPick());
    }

    AdjustingPoint* point = nullptr;
    AdjustMe* adjust = nullptr;
};

TEST_F(Adjusting, ADroppedApronIsCaughtAndSnapsOntoThePointAfterTheDelay) {
    BuildChair(0.5f, 0.3f);
    Pickable* apron = MakeApron(true);
    std::vector<std::string> events;
    double caughtAt = -1, startedAt = -1;
    point->OnAdjustment.AddListener([&] {
        events.push_back("OnAdjustment");
        startedAt = engine.time();
    });
    adjust->OnAdjusted.AddListener([&] { events.push_back("OnAdjusted"); });
    CarryAndDrop();
    ASSERT_TRUE(StepUntil([&] { return point->curObj.get() != nullptr; }, 4.0f));
    caughtAt = engine.time();
    EXPECT_EQ(apron->gameObject().GetComponent<engine::Rigidbody>(), nullptr) << "the catch stops the fall";
    EXPECT_FALSE(point->renderer->enabled()) << "the hint mesh hides";
    EXPECT_FALSE(point->adjusted);

    ASSERT_TRUE(StepUntil([&] { return point->adjusted; }, 2.0f));
    EXPECT_EQ(events, (std::vector<std::string>{"OnAdjustment", "OnAdjusted"}));
    EXPECT_NEAR(startedAt - caughtAt, 0.5, 0.05);
    EXPECT_TRUE(TracedWith("adjusted", {{"point", "ApronPoint"}, {"object", "Apron"}}));

    StepSeconds(2.0f);
    EXPECT_LT(Vec3::Distance(apron->transform().position(), point->transform().position()), 1e-4f);
    EXPECT_LT(Quat::Angle(apron->transform().rotation(), point->transform().rotation()), 0.05f);
    EXPECT_FALSE(hands().rightHandOccupied);
}

TEST_F(Adjusting, SomethingThatIsNotClothStopsWhereItWasCaught) {
    BuildChair(0.0f, 0.1f);
    Pickable* box = MakeApron(false);
    int events = 0;
    point->OnAdjustment.AddListener([&] { ++events; });
    CarryAndDrop();
    ASSERT_TRUE(StepUntil([&] { return point->curObj.get() != nullptr; }, 4.0f));
    const Vec3 caught = box->transform().position();
    StepSeconds(2.0f);
    EXPECT_LT(Vec3::Distance(box->transform().position(), caught), 1e-4f);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(point->adjusted);
    EXPECT_TRUE(point->renderer->enabled());
}

TEST_F(Adjusting, APointWithoutADurationSnapsAtOnce) {
    BuildChair(0.0f, 0.0f);
    Pickable* apron = MakeApron(true);
    CarryAndDrop();
    ASSERT_TRUE(StepUntil([&] { return point->adjusted; }, 4.0f));
    Step(2);
    const Vec3 p = apron->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_LT(Vec3::Distance(p, point->transform().position()), 1e-4f);
}

TEST_F(Adjusting, CurObjectActiveStatusShowsAndHidesTheCaughtObject) {
    BuildChair(0.0f, 0.1f);
    point->CurObjectActiveStatus(false);  // nothing caught yet: nothing to do
    Pickable* apron = MakeApron(true);
    CarryAndDrop();
    ASSERT_TRUE(StepUntil([&] { return point->curObj.get() != nullptr; }, 4.0f));
    point->CurObjectActiveStatus(false);
    EXPECT_FALSE(apron->gameObject().activeSelf());
    point->CurObjectActiveStatus(true);
    EXPECT_TRUE(apron->gameObject().activeSelf());
}

// A drape swings only where it is seen: the tests' engine draws nothing,
// so these say frames are drawn and put a camera where it is wanted.
engine::Transform& CameraAt(engine::Engine& e, const Vec3& at) {
    e.Get<engine::RenderWorld>()->SetDrawsFrames(true);
    engine::GameObject* c = e.CreateObject("Camera");
    c->AddComponent<engine::Camera>();
    c->transform().SetPosition(at);
    return c->transform();
}

// A drape at rest on a still object stops costing anything: it sleeps, its
// mesh is left alone, and moving the object wakes it and sets it swinging.
TEST_F(Pickables, ClothAtRestSleepsAndWakesWhenCarried) {
    CameraAt(engine, {0, 0, -2});
    Cloth* cloth = nullptr;
    engine::GameObject* cape = nullptr;
    engine.Build([&] {
        cape = engine.CreateObject("Cape");
        cape->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MakeQuadMesh(0.3f, 0.4f));
        cape->AddComponent<engine::MeshRenderer>();
        cloth = cape->AddComponent<Cloth>();
    });
    ASSERT_TRUE(StepUntil([&] { return cloth->asleep(); }, 10.0f));
    // The drape works on a copy of the mesh of its own.
    const engine::Mesh& mesh = *cape->GetComponent<engine::MeshFilter>()->mesh();
    const std::vector<Vec3> rest = mesh.vertices;
    const uint64_t version = mesh.version();
    Step(30);
    EXPECT_TRUE(cloth->asleep());
    EXPECT_EQ(mesh.version(), version);
    EXPECT_EQ(mesh.vertices, rest);

    cape->transform().SetPosition({0.4f, 0, 0});
    Step();
    EXPECT_FALSE(cloth->asleep());
    Step(5);
    EXPECT_NE(mesh.vertices, rest);
    // Left alone again, it comes to rest and sleeps again.
    EXPECT_TRUE(StepUntil([&] { return cloth->asleep(); }, 10.0f));
}

// A garment built of bands that repeat the points where they meet (as a
// turned shape is) hangs as one piece: the lower band stays joined to the
// pinned one instead of falling away.
TEST_F(Pickables, ClothBandsThatRepeatTheirSharedPointsHangTogether) {
    CameraAt(engine, {0, 0, -2});
    auto mesh = std::make_shared<engine::Mesh>();
    // Two bands, 0.2 tall each, the lower one with its own copy of the middle row.
    mesh->vertices = {{-0.1f, 0, 0},     {0.1f, 0, 0},     {-0.1f, -0.2f, 0}, {0.1f, -0.2f, 0},
                      {-0.1f, -0.2f, 0}, {0.1f, -0.2f, 0}, {-0.1f, -0.4f, 0}, {0.1f, -0.4f, 0}};
    mesh->subMeshes = {{0, 2, 3, 0, 3, 1, 4, 6, 7, 4, 7, 5}};
    engine::GameObject* cape = nullptr;
    engine.Build([&] {
        cape = engine.CreateObject("Cape");
        cape->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        cape->AddComponent<engine::MeshRenderer>();
        cape->AddComponent<Cloth>();
    });
    StepSeconds(3.0f);
    const engine::Mesh& hung = *cape->GetComponent<engine::MeshFilter>()->mesh();
    for (size_t i = 0; i < hung.vertices.size(); ++i)
        EXPECT_LT(Vec3::Distance(hung.vertices[i], mesh->vertices[i]), 0.02f) << "vertex " << i;
    EXPECT_EQ(hung.vertices[2], hung.vertices[4]);
}

// Unseen cloth is not stepped: with nothing drawn, or with every camera
// far away. A drape carried while unseen hangs as it did where it now is.
TEST_F(Pickables, ClothSwingsOnlyWhereACameraSeesIt) {
    engine::Transform& camera = CameraAt(engine, {0, 0, -2});
    Cloth* cloth = nullptr;
    engine::GameObject* cape = nullptr;
    engine.Build([&] {
        cape = engine.CreateObject("Cape");
        cape->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MakeQuadMesh(0.3f, 0.4f));
        cape->AddComponent<engine::MeshRenderer>();
        cloth = cape->AddComponent<Cloth>();
    });
    ASSERT_TRUE(StepUntil([&] { return cloth->asleep(); }, 10.0f));
    const engine::Mesh& mesh = *cape->GetComponent<engine::MeshFilter>()->mesh();
    const std::vector<Vec3> hung = mesh.vertices;

    struct Case {
        const char* what;
        bool drawn;
        Vec3 camera, cape;
        bool unseen;
    };
    const Case cases[] = {
        {"nothing drawn, carried", false, {0, 0, -2}, {1, 0, 0}, true},
        {"drawn, the camera far away, carried", true, {0, 0, -30}, {2, 0, 0}, true},
        {"the camera comes near", true, {2, 0, -2}, {2, 0, 0}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        engine.Get<engine::RenderWorld>()->SetDrawsFrames(k.drawn);
        camera.SetPosition(k.camera);
        const uint64_t version = mesh.version();
        cape->transform().SetPosition(k.cape);
        Step();
        EXPECT_EQ(cloth->unseen(), k.unseen);
        if (k.unseen) {
            EXPECT_EQ(mesh.version(), version) << "an unseen drape is left alone";
            Step(5);
            EXPECT_EQ(mesh.vertices, hung);
        } else {
            // Carried along as it hung: one step later it hangs nearly so.
            for (size_t i = 0; i < hung.size(); ++i)
                EXPECT_LT(Vec3::Distance(mesh.vertices[i], hung[i]), 0.01f) << "vertex " << i;
        }
    }
    EXPECT_TRUE(StepUntil([&] { return cloth->asleep(); }, 10.0f));
}

}  // namespace
}  // namespace salon::testing
