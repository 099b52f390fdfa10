/*
 * Casts rays at small scenes whose distances can be worked out by hand and checks the collider,
 * distance, point, normal and body that come back. The fixture's constructor lines up shapes along
 * +z, and googletest builds it anew for each test, so no test sees another's changes. Tests that
 * need more add it off that line or in front of it, then cast. Where a collider already in the
 * scene is moved, hidden or reshaped, a step or a transform sync comes between the change and the
 * cast.
 */
#include <cmath>
#include <functional>
#include <optional>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Layer numbers double as bit positions in the 32-bit masks below, so they must stay under 32.
constexpr int kZoneLayer = 8;
constexpr int kFarLayer = 9;

// Along +z from the origin: a trigger sphere (radius 0.5) at 3 on the zone
// layer, a box (1 deep) at 5, a box at 10 on the far layer, and a capsule
// lying along x at 14.
class RaycastTest : public PhysicsTest {
protected:
    // Faces met from the origin: zone at 3 - 0.5 = 2.5, near at 4.5, far at 9.5, the capsule's
    // side at 14 - 0.25 = 13.75. The expected distances in the tests come from these, so moving or
    // resizing anything here changes them.
    RaycastTest() {
        GameObject* zone = engine.CreateObject("zone");
        zone->SetLayer(kZoneLayer);
        zone->transform().SetPosition({0, 0, 3});
        auto* s = zone->AddComponent<SphereCollider>();
        s->SetRadius(0.5f);
        s->SetIsTrigger(true);
        Box("near", {0, 0, 5}, {2, 2, 1});
        Box("far", {0, 0, 10}, {2, 2, 1})->SetLayer(kFarLayer);
        GameObject* cap = engine.CreateObject("capsule");
        cap->transform().SetPosition({0, 0, 14});
        auto* c = cap->AddComponent<CapsuleCollider>();
        c->SetDirection(0);
        c->SetRadius(0.25f);
        // The height includes both round ends: the capsule spans x = -1.5 to 1.5, with the cap
        // centres at x = -1.25 and 1.25.
        c->SetHeight(3.0f);
    }
};

TEST_F(RaycastTest, NearestHitHonoursLengthMaskAndTriggers) {
    const uint32_t all = LayerMask::kEverything;
    const uint32_t noZone = ~(1u << kZoneLayer);
    const uint32_t onlyFar = 1u << kFarLayer;
    struct Case {
        const char* what;
        Vec3 origin;
        float length;
        uint32_t mask;
        bool triggers;
        // Empty means the ray must miss; the distance of such a row is not looked at.
        std::optional<const char*> hit;
        float distance;
    };
    // The capsule rays start at z = 11, behind the far box's back face at 10.5, so no box is in
    // the way. At x = 1.4 the ray is 0.15 off the cap centre and meets the cap sqrt(0.25² - 0.15²)
    // = 0.2 before z = 14: 13.8 - 11 = 2.8. The ray that starts at z = 5, inside the near box,
    // goes on to the far one: 9.5 - 5 = 4.5.
    const Case cases[] = {
        {"trigger in mask is hit first", {0, 0, 0}, 100, all, true, "zone", 2.5f},
        {"triggers can be left out", {0, 0, 0}, 100, all, false, "near", 4.5f},
        {"trigger layer masked out", {0, 0, 0}, 100, noZone, true, "near", 4.5f},
        {"length ends short of the box", {0, 0, 0}, 4.4f, noZone, true, std::nullopt, 0},
        {"length just reaches the box", {0, 0, 0}, 4.6f, noZone, true, "near", 4.5f},
        {"only the far layer", {0, 0, 0}, 100, onlyFar, true, "far", 9.5f},
        {"starting inside a box skips it", {0, 0, 5}, 100, noZone, true, "far", 4.5f},
        {"capsule side", {0.9f, 0, 11}, 100, all, true, "capsule", 2.75f},
        {"capsule cap", {1.4f, 0, 11}, 100, all, true, "capsule", 2.8f},
        {"past the capsule's end", {1.8f, 0, 11}, 100, all, true, std::nullopt, 0},
        {"nothing masked in", {0, 0, 0}, 100, 0u, true, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool got = world().Raycast(Ray{c.origin, {0, 0, 1}}, c.length, hit, c.mask, c.triggers);
        // Stops at the first wrong answer, since the checks below read a hit that is filled in
        // only on success.
        ASSERT_EQ(got, c.hit.has_value());
        if (!got) continue;
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->name(), *c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // Holds because the direction is a unit vector along z, so distance and z advance
        // together.
        EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f);
        EXPECT_LT(hit.normal.z, 0.0f);  // facing back along the ray
        EXPECT_EQ(hit.transform.get(), &hit.collider->transform());
    }
}

TEST_F(RaycastTest, BoxNormalFollowsRotationAndScale) {
    GameObject* tilted = Box("tilted", {0, 5, 0}, {1, 1, 1});
    tilted->transform().SetRotation(Quat::Euler(0, 0, 45));
    tilted->transform().SetLocalScale({2, 2, 2});
    // The turn and the scale are set after the collider was made, so they are handed to the world
    // before the cast.
    world().SyncTransforms();
    RaycastHit hit;
    // The ray passes 0.1 above the centre, so it meets the upper left face at x = -(1.414 - 0.1) =
    // -1.314. At y = 5 it would run into the corner, where two faces meet and the normal could be
    // either one's.
    ASSERT_TRUE(world().Raycast(Ray{{-5, 5.1f, 0}, {1, 0, 0}}, 20, hit));
    // A diamond of half-diagonal sqrt(2), its left corner at x = -sqrt(2).
    EXPECT_NEAR(hit.point.x, -(std::sqrt(2.0f) - 0.1f), 1e-3f);
    EXPECT_NEAR(std::fabs(hit.normal.x), std::sqrt(0.5f), 1e-3f);
}

TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst) {
    // The direction has length 2 on purpose of the check: distances and the length limit are in
    // world units, not multiples of it. The near box is 4.5 + 1 = 5.5 away, not 2.75, and the ray
    // ends at z = 11, short of the capsule at 13.75.
    auto hits = world().RaycastAll(Ray{{0, 0, -1}, {0, 0, 2}}, 12);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->name());
    EXPECT_EQ(names, (Lines{"zone", "near", "far"}));
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
}

TEST_F(RaycastTest, MeshColliderHitsFrontFacesOnly) {
    auto quad = std::make_shared<Mesh>();
    // For the first triangle, 0 2 1, the edges are (2, 2, 0) and (2, 0, 0), whose cross product is
    // (0, 0, -4).
    quad->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // Front faces point at -z (towards the origin): Cross(b - a, c - a).
    quad->SetTriangles({0, 2, 1, 0, 3, 2});
    GameObject* o = engine.CreateObject("quad");
    // At y = 3 the quad spans y = 2 to 4, clear of the fixture's shapes, so the cast from behind
    // has nothing else to hit.
    o->transform().SetPosition({0, 3, 2});
    o->AddComponent<MeshCollider>()->SetSharedMesh(quad);

    RaycastHit hit;
    ASSERT_TRUE(world().Raycast(Ray{{0, 3, 0}, {0, 0, 1}}, 10, hit));
    EXPECT_EQ(hit.collider->name(), "quad");
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(world().Raycast(Ray{{0, 3, 4}, {0, 0, -1}}, 10, hit));
}

TEST_F(RaycastTest, HitsFollowMovesAfterAStepAndDroppedColliders) {
    GameObject* mover = Box("mover", {0, 0, 20}, {1, 1, 1});
    RaycastHit hit;
    // From behind the whole line to its front: the face is now at 0.5, before the zone's 2.5. A
    // world still using the old place would report the zone.
    mover->transform().SetPosition({0, 0, 1});
    Steps(1);
    ASSERT_TRUE(world().Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 100, hit));
    EXPECT_EQ(hit.collider->name(), "mover");

    // A kept hit must not dangle once its collider is gone.
    engine.Destroy(mover);
    Steps(1);
    // Nothing has written to this hit since the cast, so its references must have become empty by
    // themselves.
    EXPECT_FALSE(hit.collider);
    EXPECT_FALSE(hit.transform);
    ASSERT_TRUE(world().Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 100, hit));
    EXPECT_EQ(hit.collider->name(), "zone");
}

// The world looks only at transforms that were set since its last step and
// at what hangs below them; each case moves a collider some other way and
// casts from the origin along +x, where nothing else stands.
TEST_F(RaycastTest, CollidersFollowEveryWayTheyAreMoved) {
    GameObject* base = engine.CreateObject("base");
    GameObject* arm = engine.CreateObject("arm", &base->transform());
    GameObject* target = Box("target", {4, 0, 0}, {1, 1, 1}, false, &arm->transform());
    GameObject* carrier = engine.CreateObject("carrier");
    carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto quad = std::make_shared<Mesh>();
    quad->vertices = {{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}};
    quad->SetTriangles({0, 2, 1, 0, 3, 2});  // facing -x, towards the ray
    GameObject* sheet = engine.CreateObject("sheet");
    sheet->transform().SetPosition({0, 0, -30});  // out of the way until a case needs it
    sheet->AddComponent<MeshCollider>()->SetSharedMesh(quad);
    // Makes the colliders known to the world first, so that the cases below test changes to
    // existing ones.
    Steps(1);

    const Ray ray{{0, 0, 0}, {1, 0, 0}};
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* hit;  // null: nothing
        float distance;
        bool onBody;
    };
    // Cases run in order and build on one another, so a row can't be moved or dropped without
    // reworking the distances after it. The target's near face is 0.5 before its centre.
    const Case cases[] = {
        {"as placed", [] {}, "target", 3.5f, false},
        {"its parent moved after its pose was read",
         [&] {
             (void)target->transform().position();
             // Arm at 2 plus the target's own 4 puts its centre at 6, the face at 5.5.
             arm->transform().SetLocalPosition({2, 0, 0});
         },
         "target", 5.5f, false},
        {"its grandparent moved twice, nothing read between",
         [&] {
             base->transform().SetPosition({0, 5, 0});
             // Only this last place counts: -1 + 2 + 4 = 5, the face at 4.5. Under the base alone,
             // in the next case, the target keeps its local 4 and stands at 3.
             base->transform().SetPosition({-1, 0, 0});
         },
         "target", 4.5f, false},
        {"reparented without keeping its world pose", [&] { target->transform().SetParent(&base->transform(), false); },
         "target", 2.5f, false},
        {"moved while inactive, then woken",
         [&] {
             target->SetActive(false);
             target->transform().SetPosition({8, 0, 0});
             target->SetActive(true);
         },
         "target", 7.5f, false},
        {"reparented under a kinematic body", [&] { target->transform().SetParent(&carrier->transform()); }, "target",
         7.5f, true},
        {"the body moved, taking it along",
         [&] {
             // The target kept its world x of 8 when it joined the carrier at the origin, so it
             // now stands at 6.
             carrier->transform().SetPosition({-2, 0, 0});
         },
         "target", 5.5f, true},
        {"taken off the body again", [&] { target->transform().SetParent(nullptr); }, "target", 5.5f, false},
        {"a mesh collider brought in front",
         [&] {
             sheet->transform().SetPosition({3, 0, 0});
         },
         "sheet", 3.0f, false},
        {"its mesh edited in place",
         [&] {
             // Neither the sheet's transform nor its mesh pointer changes here; the vertices are
             // written directly and MarkChanged announces it. The surface moves to 3 + 1 = 4.
             for (Vec3& v : quad->vertices) v.x = 1.0f;
             quad->MarkChanged();
         },
         "sheet", 4.0f, false},
        {"moved out of the ray",
         [&] {
             target->transform().SetPosition({5, 3, 0});
         },
         "sheet", 4.0f, false},
    };
    for (const Case& c : cases) {
        c.change();
        Steps(1);
        RaycastHit hit;
        const bool got = world().Raycast(ray, 50.0f, hit);
        ASSERT_EQ(got, c.hit != nullptr) << c.what;
        if (!got) continue;
        EXPECT_EQ(hit.collider->name(), c.hit) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        // The carrier has no collider of its own; the body is reported through the target while it
        // hangs below it.
        EXPECT_EQ(hit.rigidbody.get() != nullptr, c.onBody) << c.what;
    }
}

// Hiding colliders keeps the tree they are in and closes the parts of it
// with nothing left; a collider shown again, or rebuilt among hidden
// neighbours within its old box (so that it keeps its place in the tree),
// must be found again, by rays and by a trigger alike.
TEST_F(RaycastTest, HiddenShownAndRebuiltAreFoundAsTheyStand) {
    constexpr int kCount = 128;
    std::vector<GameObject*> row;
    for (int i = 0; i < kCount; ++i) row.push_back(Box("b" + std::to_string(i), {float(i), 20, 0}, {0.5f, 0.5f, 0.5f}));
    // Spans x = -1 to 129 around the whole row. Being a trigger it is left out of the rays below,
    // which pass false for triggers, while its overlaps count the boxes shown.
    GameObject* sweep = Box("sweep", {kCount * 0.5f, 20, 0}, {kCount + 2.0f, 1, 1}, true);
    sweep->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Steps(1);

    auto check = [&](const char* what) {
        size_t shown = 0;
        std::vector<std::string> expected;
        for (int i = 0; i < kCount; ++i) {
            RaycastHit hit;
            const bool active = row[size_t(i)]->activeSelf();
            const bool got =
                world().Raycast(Ray{{float(i), 25, 0}, {0, -1, 0}}, 10, hit, LayerMask::kEverything, false);
            // A failed ASSERT returns from this lambda only; the test goes on to its next change.
            ASSERT_EQ(got, active) << what << ": box " << i;
            if (got) EXPECT_EQ(hit.collider->name(), row[size_t(i)]->name()) << what;
            if (active) {
                ++shown;
                expected.push_back(row[size_t(i)]->name());
            }
        }
        std::vector<std::string> along;
        for (const RaycastHit& h :
             world().RaycastAll(Ray{{-1, 20, 0}, {1, 0, 0}}, kCount + 2.0f, LayerMask::kEverything, false))
            along.push_back(h.collider->name());
        // Boxes were gathered by rising index, which is rising x, so this compares the
        // nearest-first order as well as the set.
        EXPECT_EQ(along, expected) << what;
        EXPECT_EQ(world().overlapCount(), shown) << what;
    };
    check("all shown");
    for (int i = 0; i < 32; ++i) row[size_t(i)]->SetActive(false);
    Steps(1);
    check("the first quarter hidden");
    for (int i : {5, 20}) row[size_t(i)]->SetActive(true);
    // Leaves 36 shown: 5 and 20, the untouched 32 to 63, and 80 and 100.
    for (int i = 64; i < kCount; ++i) row[size_t(i)]->SetActive(i == 80 || i == 100);
    Steps(1);
    check("two shown again, the last half hidden but two");
    // Shrinks from 0.5 to 0.4, so box 80 goes from 79.75–80.25 to 79.8–80.2 in x, inside its old
    // bounds.
    for (int i : {80, 100}) row[size_t(i)]->GetComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    Steps(1);
    check("those two rebuilt in place");
    for (GameObject* b : row) b->SetActive(true);
    Steps(1);
    check("all shown again");
}

TEST_F(RaycastTest, BadRaysHitNothing) {
    RaycastHit hit;
    EXPECT_FALSE(world().Raycast(Ray{{0, 0, 0}, {0, 0, 0}}, 100, hit));
    EXPECT_FALSE(world().Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, -1, hit));
    EXPECT_FALSE(world().Raycast(Ray{{0, 0, 0}, {0, 0, NAN}}, 100, hit));
    // The same origin with a good direction does hit, so the misses above come from the bad input
    // and not from an empty path.
    EXPECT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));  // infinite length
}

}  // namespace
}  // namespace physics_test
