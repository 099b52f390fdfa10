/*
 * Checks the render components by building scenes in an engine with its services installed, then
 * comparing what the components report with values worked out by hand. The fixture gives a test
 * its own engine, a fixed 800 by 600 screen and a fixed random seed, so pixel numbers and particle
 * counts can be written as constants. Scenes change through component calls, and `engine.Step`
 * moves time on and follows each `Destroy` before the result is looked at. The texture test at the
 * end needs no engine and works on `Texture` objects alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MirrorScript.h"
#include "engine/render/ObjectSlicer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/services/Services.h"

using namespace engine;

namespace {

// Compares component by component, so `tol` bounds each axis and not the length of the difference.
// A `tol` of 0 asks for equal values. The checks are non-fatal, so one call can report several
// axes.
void ExpectNear(const Vec3& a, const Vec3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// GoogleTest builds a new fixture object for each test, so objects made in `engine` never leak
// into the next one. Screen size and random seed are reached through static calls and live outside
// the fixture, which is why `SetUp` sets them again.
class RenderModel : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(800, 600);
        Random::Seed(7);
    }
    // The size outlives the fixture, so it is set back to 1280 by 720 for whatever runs next in
    // the process.
    void TearDown() override { Screen::SetSize(1280, 720); }

    // The default tag is the one `Camera::main()` looks for; pass another to get a camera it
    // ignores. The result is a plain pointer, not to be used after the object is destroyed.
    Camera* MakeCamera(const Vec3& pos, const Vec3& euler, const char* tag = "MainCamera") {
        GameObject* go = engine.CreateObject("Camera");
        go->SetTag(tag);
        go->transform().SetPosition(pos);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }

    Engine engine;
    // Must stay below `engine`: members are initialised in declaration order and this one takes
    // the engine as an argument. Destruction runs the other way, so the services go first.
    Services services = InstallServices(engine, TestServiceSettings());
};

// ------------------------------------------------------------------ camera

struct CameraCase {
    const char* name;
    Vec3 position, euler;
    bool orthographic;
    // In fractions of the screen: {0.5, 0, 0.5, 1} is the right half, 400 pixels wide and starting
    // at x = 400.
    Rect viewport;
};

TEST_F(RenderModel, CameraScreenWorldRoundTripsAndRays) {
    const CameraCase cases[] = {
        {"perspective at origin", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}},
        {"perspective turned and pitched", {3, 1.5f, -2}, {30, 120, 0}, false, {0, 0, 1, 1}},
        {"perspective in the right half", {0, 2, -5}, {10, 0, 5}, false, {0.5f, 0, 0.5f, 1}},
        {"orthographic rolled", {1, 1, 1}, {0, 45, 20}, true, {0, 0.25f, 1, 0.5f}},
    };
    // Given for a full 800 by 600 view, as x, y in pixels and z as depth ahead of the camera.
    const Vec3 screenPoints[] = {{400, 300, 5}, {10, 590, 2}, {790, 12, 40}, {123, 456, 0.5f}};
    for (const auto& c : cases) {
        Camera* cam = MakeCamera(c.position, c.euler);
        cam->orthographic = c.orthographic;
        cam->rect = c.viewport;
        Rect px = cam->pixelRect();
        // Taken by value because the loop body rescales the point for this case's viewport.
        for (Vec3 s : screenPoints) {
            // Moves the point into the camera's own pixel rectangle. In the right half, x = 400
            // becomes 400 + 400 / 800 * 400 = 600. Depth is left as it is.
            s.x = px.x + s.x / 800.0f * px.width;
            s.y = px.y + s.y / 600.0f * px.height;
            std::string what = std::string(c.name) + " at " + std::to_string(s.x) + "," + std::to_string(s.y);
            Vec3 world = cam->ScreenToWorldPoint(s);
            // The allowed error grows with depth, as float error does: 0.002 up to depth 1, and
            // 0.08 at depth 40.
            ExpectNear(cam->WorldToScreenPoint(world), s, 2e-3f * std::max(1.0f, s.z), what);
            // The ray through the pixel passes through the world point.
            Ray ray = cam->ScreenPointToRay(s);
            EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f) << what;
            Vec3 toPoint = world - ray.origin;
            // With a unit direction, the dot product is the distance along the ray to the spot
            // closest to `world`. That spot equals `world` only if the ray really passes through
            // it.
            float along = Vec3::Dot(toPoint, ray.direction);
            ExpectNear(ray.GetPoint(along), world, 2e-3f * std::max(1.0f, s.z), what);
            // The projection matrices agree with the conversion.
            Vec4 clip = cam->viewProjectionMatrix().Multiply({world.x, world.y, world.z, 1});
            Vec3 vp = cam->WorldToViewportPoint(world);
            // Dividing by w gives -1 to 1 across the view, while viewport coordinates run from 0
            // to 1, so 0 maps to 0.5. The division needs the w checked below to be positive.
            EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f, vp.x, 1e-3f) << what;
            EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f, vp.y, 1e-3f) << what;
            EXPECT_GT(clip.w, 0.0f) << what;
        }
        // Removes this case's camera before the next one is made, so the cases do not pile up in
        // one scene.
        engine.Destroy(&cam->gameObject());
        engine.Step(0.02f);
    }
}

TEST_F(RenderModel, ScreenPointsStartBottomLeftAndDepthIsDistanceAhead) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    // The camera sits at z = -10 and looks along +z, so the world origin is 10 ahead and lands in
    // the middle of the screen.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {400, 300, 10}, 1e-3f, "centre");
    Vec3 upRight = cam->WorldToScreenPoint({1, 1, 0});
    EXPECT_GT(upRight.x, 400);
    EXPECT_GT(upRight.y, 300);
    // A 60 degree vertical view: the top edge at depth d is d * tan(30) up.
    float top = 10.0f * std::tan(30.0f * kDeg2Rad);
    // `top` is 10 * tan(30), about 5.77, which has to land on the upper edge, y = 600. Its mirror
    // image below lands on viewport y = 0.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 0}).y, 600.0f, 1e-2f);
    EXPECT_NEAR(cam->WorldToViewportPoint({0, -top, 0}).y, 0.0f, 1e-4f);
    // Points behind the camera report a negative depth.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0.0f);
    Ray centre = cam->ScreenPointToRay({400, 300, 0});
    ExpectNear(centre.direction, {0, 0, 1}, 1e-5f, "centre ray");
    ExpectNear(centre.origin, {0, 0, -10 + cam->nearClipPlane}, 1e-4f, "ray starts on the near plane");
    // Looking down 90 degrees: forward is -y, and the screen's top is +z.
    cam->transform().SetEulerAngles({90, 0, 0});
    ExpectNear(cam->ScreenPointToRay({400, 300, 0}).direction, {0, -1, 0}, 1e-5f, "looking down");
    // Pixel row 599 is almost the top edge. At depth 5 it lies about 2.9 units to the screen's up
    // side, so z comes out near -7.1 if up is +z, and below -10 if the view were upside down.
    EXPECT_GT(cam->ScreenToWorldPoint({400, 599, 5}).z, -10.0f);
}

TEST_F(RenderModel, MainCameraIsTheFirstEnabledTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera({}, {}, "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({}, {});
    Camera* second = MakeCamera({}, {});
    // Gives the three cameras different depths, in an order unlike the one they were created in,
    // so sorting by depth and choosing the main camera can be told apart.
    other->depth = 5;
    second->depth = -1;
    // `second` has the lowest depth and `other` the highest, yet `first` is returned: depth plays
    // no part in the choice.
    EXPECT_EQ(Camera::main(), first);
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    // The list runs from lowest to highest depth and includes the untagged camera, unlike
    // `main()`.
    EXPECT_EQ(all.front(), second);
    EXPECT_EQ(all.back(), other);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    // Switching off the object has the same effect on the lookup as disabling the component.
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    engine.Destroy(&first->gameObject());
    engine.Step(0.02f);
    // One tagged camera is destroyed, the other is inactive, and the untagged one does not count,
    // so nothing is left to return.
    EXPECT_EQ(Camera::main(), nullptr);
}

// --------------------------------------------------------------- materials

TEST_F(RenderModel, MaterialPropertiesByName) {
    auto m = std::make_shared<Material>("hair", ShadingKind::Lit, Color::red());
    EXPECT_EQ(m->GetColor("_Color"), Color::red());
    // "_Color" is another way to reach the `color` field, so a write through the name must show up
    // in the field.
    m->SetColor("_Color", Color::blue());
    EXPECT_EQ(m->color, Color::blue());
    m->SetColor("_TintColor", Color{0.5f, 0.5f, 0.5f, 0.25f});
    EXPECT_TRUE(m->HasColor("_TintColor"));
    EXPECT_EQ(m->GetColor("_TintColor"), (Color{0.5f, 0.5f, 0.5f, 0.25f}));
    EXPECT_FALSE(m->HasColor("_Missing"));
    // A missing colour reads as black, which a stored black would too; only `HasColor` tells them
    // apart.
    EXPECT_EQ(m->GetColor("_Missing"), Color::black());
    m->SetTextureOffset("_MainTex", {0.25f, 0.5f});
    EXPECT_EQ(m->mainTextureOffset, (Vec2{0.25f, 0.5f}));
    // Offsets are kept per texture name: this one must not disturb the "_MainTex" offset, which is
    // the `mainTextureOffset` field.
    m->SetTextureOffset("_BumpMap", {1, 2});
    EXPECT_EQ(m->GetTextureOffset("_BumpMap"), (Vec2{1, 2}));
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(m->renderQueue(), Material::kQueueOpaque);
    m->shading = ShadingKind::Transparent;
    EXPECT_TRUE(m->transparent());
    // A queue set by hand wins over the one that follows from the shading kind.
    m->SetRenderQueue(2500);
    EXPECT_EQ(m->renderQueue(), 2500);
}

TEST_F(RenderModel, RendererMaterialIsCopiedOnFirstAccessOnly) {
    auto shared = std::make_shared<Material>("cloth", ShadingKind::Lit, Color::white());
    auto cap = std::make_shared<Material>("cap");
    GameObject* a = engine.CreateObject("a");
    GameObject* b = engine.CreateObject("b");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->SetSharedMaterials({shared, cap});
    rb->SetSharedMaterial(shared);

    // The first call to `material()` copies slot 0 and puts the copy in that slot. From then on
    // `sharedMaterial()` on this renderer returns the copy too, which is why it reads green
    // further down.
    MaterialPtr own = ra->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(ra->material(), own) << "a second access returns the same copy";
    own->SetColor("_Color", Color::green());
    EXPECT_EQ(shared->color, Color::white());
    EXPECT_EQ(rb->sharedMaterial(), shared);
    EXPECT_EQ(ra->sharedMaterials()[1], cap) << "only the first slot was copied";

    // Changing the shared material reaches every renderer still using it.
    shared->SetColor("_Color", Color::red());
    EXPECT_EQ(rb->sharedMaterial()->color, Color::red());
    EXPECT_EQ(ra->sharedMaterial()->color, Color::green());

    // Assigning a shared material again ends the private copy.
    ra->SetSharedMaterial(shared);
    EXPECT_EQ(ra->sharedMaterial(), shared);
    // The slot holds the shared material again, so asking for a private one makes a new copy.
    EXPECT_NE(ra->material(), shared);

    // The plural form copies what is in the slots as well, so even reading the list detaches this
    // renderer from `shared`.
    auto all = rb->materials();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(all[0], shared);

    GameObject* bare = engine.CreateObject("bare");
    // With no material in the slot there is nothing to copy, and the result is null.
    EXPECT_EQ(bare->AddComponent<MeshRenderer>()->material(), nullptr);
}

TEST_F(RenderModel, MeshFilterMeshIsPrivateCopy) {
    MeshPtr quad = MakeQuadMesh();
    GameObject* a = engine.CreateObject("a");
    GameObject* b = engine.CreateObject("b");
    auto* fa = a->AddComponent<MeshFilter>();
    auto* fb = b->AddComponent<MeshFilter>();
    fa->SetSharedMesh(quad);
    fb->SetSharedMesh(quad);
    // Works like `material()` on a renderer: the first call copies the mesh and later calls return
    // that copy, so writing to its vertices leaves `quad` and the other filter alone.
    MeshPtr own = fa->mesh();
    EXPECT_NE(own, quad);
    EXPECT_EQ(fa->mesh(), own);
    own->vertices[0] = {9, 9, 9};
    EXPECT_NE(quad->vertices[0], (Vec3{9, 9, 9}));
    EXPECT_EQ(fb->sharedMesh(), quad);
    EXPECT_EQ(engine.CreateObject("c")->AddComponent<MeshFilter>()->mesh(), nullptr);
}

// ------------------------------------------------------------ blend shapes

TEST_F(RenderModel, BlendShapeWeightsMixTheDrawnMesh) {
    auto face = MakeQuadMesh();
    face->name = "face";
    // A shape needs one delta per vertex, four for the quad. "broken" has three on purpose; it
    // still counts as a shape and keeps its index but must not move anything.
    face->blendShapes.push_back({"smile", std::vector<Vec3>(4, Vec3{0, 1, 0}), {}});
    face->blendShapes.push_back({"blink", std::vector<Vec3>(4, Vec3{0, 0, 2}), {}});
    face->blendShapes.push_back({"broken", std::vector<Vec3>(3, Vec3{5, 5, 5}), {}});
    auto* smr = engine.CreateObject("head")->AddComponent<SkinnedMeshRenderer>();
    smr->SetSharedMesh(face);
    EXPECT_EQ(smr->blendShapeCount(), 3);
    EXPECT_EQ(smr->GetBlendShapeIndex("blink"), 1);
    EXPECT_EQ(smr->GetBlendShapeIndex("wink"), -1);

    Vec3 base = face->vertices[2];
    ExpectNear(smr->drawMesh()->vertices[2], base, 0, "no weights");
    // Remembered before any weight is set, so the later check proves that new weights raise a
    // change in the version.
    uint64_t v0 = smr->drawMesh()->version();

    smr->SetBlendShapeWeight(0, 50);
    smr->SetBlendShapeWeight(1, 25);
    // Weights are percentages: 50% of (0, 1, 0) plus 25% of (0, 0, 2) gives (0, 0.5, 0.5).
    ExpectNear(smr->drawMesh()->vertices[2], base + Vec3{0, 0.5f, 0.5f}, 1e-6f, "mixed");
    EXPECT_NE(smr->drawMesh()->version(), v0) << "a drawn mesh change is visible to cached buffers";

    // Weights are held within 0 to 100 and NaN becomes 0. The last row matters beyond its own
    // check: it leaves shape 0 at 100 for the mix tested further down.
    const struct { float set, expect; } clamps[] = {{150, 100}, {-20, 0}, {NAN, 0}, {100, 100}};
    for (auto c : clamps) {
        smr->SetBlendShapeWeight(0, c.set);
        EXPECT_EQ(smr->GetBlendShapeWeight(0), c.expect) << c.set;
    }
    // Out-of-range indices and mismatched shapes are ignored, not fatal.
    smr->SetBlendShapeWeight(7, 50);
    smr->SetBlendShapeWeight(-1, 50);
    EXPECT_EQ(smr->GetBlendShapeWeight(7), 0.0f);
    smr->SetBlendShapeWeight(2, 100);
    // Shape 0 is now at 100 and shape 1 still at 25, giving (0, 1, 0.5). Had "broken" been
    // applied, 5 would be added on each axis.
    ExpectNear(smr->drawMesh()->vertices[2], base + Vec3{0, 1, 0.5f}, 1e-6f, "broken shape skipped");
    EXPECT_EQ(face->vertices[2], base) << "the shared mesh is never changed";
}

// --------------------------------------------------------------- particles

TEST_F(RenderModel, ParticlesEmitMoveStopAndClear) {
    GameObject* go = engine.CreateObject("fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Stopped before the settings change, so the run being counted starts at `Play()` with these
    // values.
    ps->Stop(true);
    ps->emissionRate = 10;
    // Longer than the one second run below, so no particle dies before they are counted.
    ps->startLifetime = 2;
    ps->startSpeed = 1;
    ps->shapeAngle = 0;
    // Five particles at 0.5 seconds, halfway through the counted second.
    ps->bursts = {{0.5f, 5}};
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    for (int i = 0; i < 50; ++i) engine.Step(0.02f);  // one second
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 15) << "ten from the rate and five from the burst";
    // Emitted along the object's forward axis.
    for (const Particle& p : ps->particles()) EXPECT_GE(ps->WorldPosition(p).z, 0.0f);

    // Scaled time: nothing moves while the game is paused.
    engine.SetTimeScale(0);
    Vec3 before = ps->WorldPosition(ps->particles()[0]);
    for (int i = 0; i < 10; ++i) engine.Step(0.02f);
    EXPECT_EQ(ps->particleCount(), 15);
    EXPECT_EQ(ps->WorldPosition(ps->particles()[0]), before);
    engine.SetTimeScale(1);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0) << "stopping lets live particles finish";
    // 110 steps are 2.2 seconds, more than the 2 second lifetime, so even the youngest particle is
    // gone.
    for (int i = 0; i < 110; ++i) engine.Step(0.02f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    ps->Emit(3);
    ps->Clear();
    // Clearing removes the particles, the three just emitted included, but does not stop the
    // system.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(RenderModel, OneShotParticlesFallAndFinish) {
    GameObject* go = engine.CreateObject("hair fx");
    // Inactive while it is set up, because activation starts playback and the burst is due at time
    // 0.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.2f;
    ps->emissionRate = 0;
    ps->bursts = {{0, 4}};
    ps->startSpeed = 0;
    ps->startLifetime = 1;
    ps->gravityModifier = 1;
    go->SetActive(true);  // plays on activation
    EXPECT_TRUE(ps->isPlaying());
    for (int i = 0; i < 25; ++i) engine.Step(0.02f);
    ASSERT_EQ(ps->particleCount(), 4);
    // After 25 steps, 0.5 seconds, a free fall at 9.81 covers about 1.2 units, and a start speed
    // of 0 adds nothing to it.
    EXPECT_LT(ps->WorldPosition(ps->particles()[0]).y, -1.0f);
    // Half of the one second lifetime has passed, so the alpha should be down to around a half.
    EXPECT_LT(ps->DrawColor(ps->particles()[0]).a, 0.6f) << "fades over its life";
    // Brings the total to 1.1 seconds, past both the 0.2 second duration and the particles'
    // lifetime. Without looping, the system ends by itself.
    for (int i = 0; i < 30; ++i) engine.Step(0.02f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    // Reactivated from a pool: plays afresh, without old particles.
    go->SetActive(false);
    go->SetActive(true);
    engine.Step(0.02f);
    // One step is enough, since the burst is due at time 0. Four and not eight shows that nothing
    // was carried over.
    EXPECT_EQ(ps->particleCount(), 4);
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
}

// ------------------------------------------------------------ registration

TEST_F(RenderModel, RenderWorldListsOnlyActiveEnabledParts) {
    GameObject* go = engine.CreateObject("mirror");
    auto* mr = go->AddComponent<MeshRenderer>();
    auto* mirror = go->AddComponent<MirrorScript>();
    RenderWorld& w = *services.renderWorld;
    EXPECT_EQ(w.renderers().size(), 1u);
    EXPECT_EQ(w.mirrors().size(), 1u);
    // These checks pin the defaults a mirror has when nothing is set on it. `ReflectLayers` has
    // all 32 bits on, so no layer is masked out.
    EXPECT_EQ(mirror->TextureSize, 768);
    EXPECT_EQ(mirror->MaximumPerPixelLights, 2);
    EXPECT_FLOAT_EQ(mirror->ClipPlaneOffset, 0.07f);
    EXPECT_FLOAT_EQ(mirror->FarClipPlane, 1000.0f);
    EXPECT_EQ(mirror->ReflectLayers, 0xffffffffu);
    EXPECT_TRUE(mirror->NormalIsForward);
    EXPECT_FALSE(mirror->AddFlareLayer);
    EXPECT_EQ(mirror->AspectRatio, 0.0f);
    EXPECT_FALSE(mirror->MirrorRecursion);
    uint64_t id = mr->drawId();
    EXPECT_NE(id, 0u);
    mr->SetEnabled(false);
    EXPECT_TRUE(w.renderers().empty());
    mr->SetEnabled(true);
    EXPECT_EQ(mr->drawId(), id) << "a renderer keeps its identity across enables";
    go->SetActive(false);
    EXPECT_TRUE(w.renderers().empty());
    EXPECT_TRUE(w.mirrors().empty());
    go->SetActive(true);
    GameObject* other = engine.CreateObject("other");
    EXPECT_NE(other->AddComponent<MeshRenderer>()->drawId(), id);
    engine.Destroy(go);
    engine.Step(0.02f);
    // Only the destroyed object's parts leave the lists; the renderer on `other` stays.
    EXPECT_EQ(w.renderers().size(), 1u);
    EXPECT_TRUE(w.mirrors().empty());
}

// ----------------------------------------------------------------- slicing

struct SliceFixture {
    // These are plain pointers into the engine given to `MakeHairPiece`, so a fixture must not be
    // used after that engine is gone.
    GameObject* parent;
    GameObject* piece;
    MeshRenderer* renderer;
    MaterialPtr hair;
};

// Builds a cube under a moved and turned parent, itself tilted and stretched along y. World and
// mesh space therefore differ, and a cut that mixed them up would show.
SliceFixture MakeHairPiece(Engine& engine) {
    LayerMask::Register(9, "HairLayer");
    Tags::Register("Hair");
    GameObject* parent = engine.CreateObject("head");
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetEulerAngles({0, 90, 0});
    GameObject* piece = engine.CreateObject("strand", &parent->transform());
    // The parent turns about y only, so this offset stays vertical and the piece ends up at (1, 3,
    // 3) in the world.
    piece->transform().SetLocalPosition({0, 1, 0});
    piece->transform().SetLocalEulerAngles({0, 0, 30});
    piece->transform().SetLocalScale({1, 2, 1});
    piece->SetLayer(9);
    piece->SetTag("Hair");
    piece->AddComponent<MeshFilter>()->SetSharedMesh(MakeCubeMesh());
    auto* r = piece->AddComponent<MeshRenderer>();
    auto hair = std::make_shared<Material>("hair");
    r->SetSharedMaterial(hair);
    return {parent, piece, r, hair};
}

TEST_F(RenderModel, SliceObjectSplitsIntoTwoMatchingObjects) {
    SliceFixture f = MakeHairPiece(engine);
    auto cap = std::make_shared<Material>("cap");
    // Held here so the mesh stays alive after the cut and can be compared with what replaces it.
    MeshPtr original = f.piece->GetComponent<MeshFilter>()->sharedMesh();
    Vec3 centre = f.piece->transform().position();
    Vec3 normal = Vec3{0.3f, 1, 0.1f}.normalized();

    // The first result is the object passed in, which becomes the lower half; the second is a new
    // object holding the half on the side the normal points to.
    auto [lower, upper] = SliceObject(*f.piece, centre, normal, cap);
    ASSERT_EQ(lower, f.piece);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->transform().parent(), &f.parent->transform());
    ExpectNear(upper->transform().position(), centre, 1e-5f, "same pose");
    EXPECT_EQ(upper->transform().localScale(), (Vec3{1, 2, 1}));
    EXPECT_EQ(upper->transform().rotation(), f.piece->transform().rotation());
    EXPECT_EQ(upper->layer(), 9);
    EXPECT_EQ(upper->tag(), "Hair");

    auto* lowerFilter = lower->GetComponent<MeshFilter>();
    auto* upperFilter = upper->GetComponent<MeshFilter>();
    auto* upperRenderer = upper->GetComponent<MeshRenderer>();
    ASSERT_NE(upperFilter, nullptr);
    ASSERT_NE(upperRenderer, nullptr);
    EXPECT_NE(lowerFilter->sharedMesh(), original);
    // A cube with separate corners per face: 6 * 4 = 24.
    EXPECT_EQ(original->vertices.size(), 24u) << "the old mesh object is left as it was";

    // Each half lies on its side of the world plane.
    Plane plane(normal, centre);
    // The sign turns both checks into "not below zero": lower distances are negative and get
    // flipped, upper ones stay as they are. The small slack covers rounding.
    for (auto [obj, sign] : {std::pair{lower, -1.0f}, std::pair{upper, 1.0f}}) {
        const Mesh& m = *obj->GetComponent<MeshFilter>()->sharedMesh();
        ASSERT_FALSE(m.vertices.empty());
        // Mesh vertices are local and the plane is in world space, so they go through the object's
        // transform first.
        for (const Vec3& v : m.vertices)
            EXPECT_GE(sign * plane.GetDistanceToPoint(obj->transform().TransformPoint(v)), -1e-4f);
    }
    // Materials: the originals, then the cap for the cap sub-mesh, on both.
    for (auto* r : {f.renderer, upperRenderer}) {
        ASSERT_EQ(r->sharedMaterials().size(), 2u);
        EXPECT_EQ(r->sharedMaterials()[0], f.hair);
        EXPECT_EQ(r->sharedMaterials()[1], cap);
    }
    EXPECT_EQ(upperFilter->sharedMesh()->subMeshCount(), 2);
    // Sub-mesh 1 is the cap, matching the cap material in slot 1.
    EXPECT_FALSE(upperFilter->sharedMesh()->subMeshes[1].empty());

    // Cutting a cut piece again reuses the cap sub-mesh instead of adding one.
    auto again = SliceObject(*upper, upper->transform().position(), {1, 0, 0}, cap);
    ASSERT_NE(again.second, nullptr);
    EXPECT_EQ(again.second->GetComponent<MeshRenderer>()->sharedMaterials().size(), 2u);
    EXPECT_EQ(again.second->GetComponent<MeshFilter>()->sharedMesh()->subMeshCount(), 2);
}

TEST_F(RenderModel, SliceObjectMissesLeaveTheObjectAlone) {
    SliceFixture f = MakeHairPiece(engine);
    MeshPtr original = f.piece->GetComponent<MeshFilter>()->sharedMesh();
    // Counted before the misses, to show that a failed cut leaves no half-made object behind.
    size_t objects = engine.objects().size();
    // A plane far above the piece, and a degenerate normal.
    auto miss = SliceObject(*f.piece, f.piece->transform().position() + Vec3{0, 50, 0}, {0, 1, 0}, nullptr);
    // A miss returns null for both halves, even the first, so a caller can't count on getting its
    // object back.
    EXPECT_EQ(miss.first, nullptr);
    EXPECT_EQ(miss.second, nullptr);
    auto zero = SliceObject(*f.piece, f.piece->transform().position(), {0, 0, 0}, nullptr);
    EXPECT_EQ(zero.second, nullptr);
    EXPECT_EQ(f.piece->GetComponent<MeshFilter>()->sharedMesh(), original);
    EXPECT_EQ(f.renderer->sharedMaterials().size(), 1u);
    auto bare = SliceObject(*engine.CreateObject("no mesh"), {}, {0, 1, 0}, nullptr);
    EXPECT_EQ(bare.second, nullptr);
    // The extra one is the "no mesh" object made for the test itself.
    EXPECT_EQ(engine.objects().size(), objects + 1);

    // Without a cap material the halves keep their materials only.
    auto open = SliceObject(*f.piece, f.piece->transform().position(), {0, 1, 0}, nullptr);
    ASSERT_NE(open.second, nullptr);
    EXPECT_EQ(open.second->GetComponent<MeshRenderer>()->sharedMaterials().size(), 1u);
}

// A deferred texture has its size at once and its pixels from the first
// read on, through any accessor; it is painted once, and a resize or a
// repaint in between replaces the picture that was waiting.
TEST(DeferredTexture, PaintsOnceAtTheFirstReadWhateverReadsIt) {
    struct Stripes final : Texture::Source {
        // A pointer because `Paint` is const and the count has to outlive the source.
        int* paints;
        explicit Stripes(int* p) : paints(p) {}
        void Paint(std::vector<uint8_t>& rgba, int w, int h) const override {
            ++*paints;
            // Writes only the red byte of each four-byte pixel, ten times its column: a row of
            // width 3 reads 0, 10, 20.
            for (int i = 0; i < w * h; ++i) rgba[static_cast<size_t>(i) * 4] = static_cast<uint8_t>(i % w * 10);
        }
    };
    using Read = std::function<uint8_t(Texture&)>;
    // Each reader fetches the red value of pixel (1, 0), which is byte 4 of the buffer and is
    // painted as 10. `GetPixel` gives a 0 to 1 float, hence the scaling and rounding.
    const std::pair<const char*, Read> reads[] = {
        {"pixels", [](Texture& t) { return t.pixels()[4]; }},
        {"mutablePixels", [](Texture& t) { return t.mutablePixels()[4]; }},
        {"GetPixel", [](Texture& t) { return static_cast<uint8_t>(std::lround(t.GetPixel(1, 0).r * 255)); }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        int paints = 0;
        Texture t;
        t.Defer(3, 2, std::make_shared<Stripes>(&paints));
        EXPECT_EQ(t.width(), 3);
        EXPECT_EQ(t.height(), 2);
        EXPECT_EQ(paints, 0);
        EXPECT_EQ(read(t), 10);
        EXPECT_EQ(t.pixels().size(), 24u);
        // Byte 20 is the red of pixel 5, column 2 of the second row, so its value is 2 * 10 = 20.
        EXPECT_EQ(t.pixels()[4 * 5], 20);
        EXPECT_EQ(paints, 1);
    }
    int paints = 0;
    Texture t;
    t.Defer(3, 2, std::make_shared<Stripes>(&paints));
    t.Resize(2, 2);
    // The resize dropped the waiting picture, so reading gives 2 * 2 * 4 = 16 zero bytes and
    // paints nothing.
    EXPECT_EQ(t.pixels(), std::vector<uint8_t>(16, 0));
    t.Defer(3, 2, std::make_shared<Stripes>(&paints));
    const uint64_t before = t.version();
    t.Defer(3, 2, std::make_shared<Stripes>(&paints));
    EXPECT_GT(t.version(), before) << "a repaint is a change the renderer uploads";
    t.SetPixel(0, 0, Color::white());
    // Pixel 1 holds its stripe, so the write to pixel 0 went into the painted picture and was not
    // a replacement for it.
    EXPECT_EQ(t.pixels()[4], 10);
    // Three pictures were deferred on this texture, but the first was dropped by the resize and
    // the second was replaced, so only the last was painted.
    EXPECT_EQ(paints, 1);
}

}  // namespace
