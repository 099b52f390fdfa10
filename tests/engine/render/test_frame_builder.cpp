// The front end of drawing: the records a frame is built into from the
// scene, what changes in them when the scene changes, and that a steady
// scene refills them without allocating.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MirrorScript.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/Services.h"

namespace {
// Counts the allocations made while `g_counting` is set (this thread only
// builds frames).
bool g_counting = false;
// Grows only while g_counting is set, so a count is meaningful only after it has been zeroed just
// before the flag goes up.
long g_allocations = 0;
}  // namespace

// Replaces the program's global allocator, so container growth inside the engine is counted as
// well as direct uses of new. The default array form forwards here too. malloc(0) may return null,
// which would wrongly end in bad_alloc, so an empty request asks for one byte.
void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so both the plain and the sized delete must hand it back to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Compares with no tolerance, unlike ExpectNear: the record has to carry exactly the values the
// transform reports.
void ExpectSame(const Mat4& a, const Mat4& b, const std::string& what) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.m[i], b.m[i]) << what << " element " << i;
}

class FrameBuilderTest : public ::testing::Test {
protected:
    // The screen size is static and outlives the fixture, so TearDown sets 1280 by 720 again for
    // whatever runs next. Viewport numbers in the tests follow from 800 by 600.
    void SetUp() override { Screen::SetSize(800, 600); }
    void TearDown() override { Screen::SetSize(1280, 720); }

    // Refills the one `frame` member on each call, so anything read from an earlier build has to
    // be copied out before building again.
    const RenderFrame& Build(bool mirrors = true, bool particles = true, float mirrorScale = 1.0f) {
        FrameSettings s;
        s.mirrorScale = mirrorScale;
        s.width = Screen::width();
        s.height = Screen::height();
        s.mirrors = mirrors;
        s.particles = particles;
        builder.Build(engine, s, nullptr, frame);
        return frame;
    }

    // Finds a renderer's record by its draw id, or null when the renderer produced none. The
    // pointer goes into frame.meshes, so look the record up again after each Build.
    const MeshDraw* Record(const BaseRenderer* r) const {
        for (const MeshDraw& d : frame.meshes)
            if (d.id == r->drawId()) return &d;
        return nullptr;
    }

    Camera* AddCamera(const char* name, const Vec3& pos, float depth) {
        GameObject* go = engine.CreateObject(name);
        go->transform().SetPosition(pos);
        auto* c = go->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }

    // A quad at z = 2 facing along z, with a mirror on it, on layer 5.
    MeshRenderer* AddMirror() {
        GameObject* go = engine.CreateObject("mirror");
        go->transform().SetPosition({0, 0, 2});
        // A layer of its own lets a camera's culling mask leave out the mirror and nothing else.
        go->SetLayer(5);
        go->AddComponent<MeshFilter>()->SetSharedMesh(MakeQuadMesh(2, 2));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>("glass"));
        // Kept in the fixture so tests can change the script's settings, while the renderer is
        // returned because reflections name their mirror by its draw id. A second call would
        // replace the pointer.
        mirror = go->AddComponent<MirrorScript>();
        return r;
    }

    // The order of these members matters: the services are installed into the engine, so it must
    // be constructed first, and it is destroyed last, after the frame, the builder and the
    // services.
    Engine engine;
    Services services = InstallServices(engine, TestServiceSettings());
    FrameBuilder builder;
    RenderFrame frame;
    MirrorScript* mirror = nullptr;
};

TEST_F(FrameBuilderTest, MeshRecordsFollowTheRenderersAndTheirChanges) {
    auto red = std::make_shared<Material>("red"), blue = std::make_shared<Material>("blue");
    GameObject* cubeObj = engine.CreateObject("cube");
    cubeObj->transform().SetPosition({1, 2, 3});
    cubeObj->SetLayer(4);
    MeshFilter* filter = cubeObj->AddComponent<MeshFilter>();
    filter->SetSharedMesh(MakeCubeMesh());
    auto* cube = cubeObj->AddComponent<MeshRenderer>();
    cube->SetSharedMaterials({red, blue});

    auto face = MakeQuadMesh();
    // One offset per corner of the quad, each a unit up. At weight 100 the whole offset applies,
    // so corner 0 is expected at its own position plus (0, 1, 0).
    face->blendShapes.push_back({"smile", std::vector<Vec3>(4, Vec3{0, 1, 0}), {}});
    auto* skin = engine.CreateObject("face")->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(face);
    skin->SetBlendShapeWeight(0, 100);

    MeshRenderer* glass = AddMirror();
    // A renderer without a filter still gets a record, but with a null mesh, so code reading
    // records must check for that.
    auto* bare = engine.CreateObject("no filter")->AddComponent<MeshRenderer>();
    auto* off = engine.CreateObject("off")->AddComponent<MeshRenderer>();
    off->SetEnabled(false);

    Build();
    // The four are the cube, the face, the mirror and the one without a filter.
    ASSERT_EQ(frame.meshes.size(), 4u) << "a disabled renderer draws nothing";
    const MeshDraw* c = Record(cube);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->mesh, filter->sharedMesh().get());
    EXPECT_EQ(c->sharedMesh, &filter->sharedMesh()) << "a shared mesh can be kept alive by the cache";
    EXPECT_EQ(c->meshVersion, filter->sharedMesh()->version());
    EXPECT_EQ(c->flags, 0u) << "plain meshes are merged";
    EXPECT_EQ(c->layer, 4);
    ASSERT_EQ(c->materialCount, 2u);
    EXPECT_EQ(c->materials[1], blue);
    ExpectSame(c->world, cubeObj->transform().localToWorldMatrix(), "cube world");

    const MeshDraw* s = Record(skin);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->flags, uint32_t{MeshDraw::kOwnBuffers});
    // The record's mesh holds the mixed vertices, not those of `face`, so there is no shared mesh
    // to point at.
    EXPECT_EQ(s->sharedMesh, nullptr);
    ASSERT_NE(s->mesh, nullptr);
    ExpectNear(s->mesh->vertices[0], face->vertices[0] + Vec3{0, 1, 0}, "the blend shape is mixed in");
    EXPECT_EQ(Record(glass)->flags, uint32_t{MeshDraw::kOwnBuffers | MeshDraw::kMirror});
    EXPECT_EQ(Record(bare)->mesh, nullptr);

    // Moving one object moves its record alone; editing a mesh moves its version.
    const uint64_t cubeWorld = c->worldVersion, glassWorld = Record(glass)->worldVersion;
    // Versions are copied into locals because the next Build overwrites the records they come
    // from. They are compared only for being different, not for order.
    const uint64_t cubeMesh = c->meshVersion, skinMesh = s->meshVersion;
    cubeObj->transform().SetPosition({-1, 0, 0});
    filter->sharedMesh()->MarkChanged();
    // Changing a weight leaves `face` itself alone, yet the drawn vertices differ, so the record's
    // mesh version must move.
    skin->SetBlendShapeWeight(0, 50);
    mirror->SetEnabled(false);
    Build();
    c = Record(cube);
    EXPECT_NE(c->worldVersion, cubeWorld);
    ExpectSame(c->world, cubeObj->transform().localToWorldMatrix(), "moved cube world");
    EXPECT_NE(c->meshVersion, cubeMesh);
    EXPECT_NE(Record(skin)->meshVersion, skinMesh);
    // Switching the mirror off changes the record's flags but not its place, so the world version
    // stays.
    EXPECT_EQ(Record(glass)->worldVersion, glassWorld);
    EXPECT_EQ(Record(glass)->flags, 0u) << "without its mirror the quad is a plain mesh";
}

TEST_F(FrameBuilderTest, CamerasComeInDepthOrderEachWithTheReflectionsItSees) {
    MeshRenderer* glass = AddMirror();
    // Deliberately below the smallest size allowed; the reflection is expected to come out at 16.
    mirror->TextureSize = 8;
    mirror->ReflectLayers = ~(1u << 3);
    Camera* front = AddCamera("front", {0, 0, -5}, 1);
    // Depths are given as 1, -1, 0 in order of creation, so the expected order left, none, front
    // can only come from sorting.
    Camera* left = AddCamera("left", {0, 0, -5}, -1);
    left->rect = {0, 0, 0.5f, 1};
    left->cullingMask = ~(1u << 5);  // does not see the mirror
    left->clearFlags = CameraClearFlags::Depth;
    Camera* none = AddCamera("none", {0, 0, -5}, 0);
    none->rect = {0.3f, 0.3f, 0, 0.5f};

    Build();
    ASSERT_EQ(frame.cameras.size(), 3u);
    EXPECT_EQ(frame.cameras[0].view.camera, left);
    EXPECT_EQ(frame.cameras[1].view.camera, none);
    EXPECT_EQ(frame.cameras[2].view.camera, front);

    const CameraDraw& l = frame.cameras[0];
    EXPECT_EQ(l.x, 0);
    // Half of the 800 wide screen.
    EXPECT_EQ(l.width, 400);
    EXPECT_EQ(l.height, 600);
    EXPECT_EQ(l.clear, CameraDraw::Clear::Depth);
    EXPECT_EQ(l.reflectionCount, 0u);
    EXPECT_EQ(frame.cameras[1].width, 0) << "an empty viewport draws nothing";
    EXPECT_EQ(frame.cameras[1].reflectionCount, 0u);

    const CameraDraw& f = frame.cameras[2];
    EXPECT_EQ(f.clear, CameraDraw::Clear::ColorAndDepth);
    ExpectNear(f.view.eye, {0, 0, -5}, "camera eye");
    ASSERT_EQ(f.reflectionCount, 1u);
    // Reflections of all cameras share one list, and each camera holds the index of its first and
    // a count.
    const ReflectionDraw& r = frame.reflections[f.firstReflection];
    EXPECT_EQ(r.mirrorId, glass->drawId());
    EXPECT_EQ(r.size, 16) << "texture sizes are kept in range";
    EXPECT_TRUE(r.view.reflection);
    EXPECT_EQ(r.view.skipId, glass->drawId());
    // A layer shows in the reflection only if both the camera and the mirror let it through; here
    // layer 3 is dropped by the mirror.
    EXPECT_EQ(r.view.mask, front->cullingMask & mirror->ReflectLayers);
    // The eye at z = -5 mirrored in the plane z = 2 lands at 2 * 2 - (-5) = 9.
    ExpectNear(r.view.eye, {0, 0, 9}, "the eye seen in the mirror");
    // The kept side of the plane is the camera's.
    EXPECT_FLOAT_EQ(r.view.clip[2], -1.0f);
    // The plane's value at depth z is -z + 2 - offset, positive for z below 2 - offset, which is
    // where the camera at z = -5 stands.
    EXPECT_FLOAT_EQ(r.view.clip[3], 2.0f - mirror->ClipPlaneOffset);

    // A lower picture quality draws the reflection smaller.
    mirror->TextureSize = 768;
    Build(true, true, 0.5f);
    ASSERT_EQ(frame.reflections.size(), 1u);
    // 768 * 0.5 = 384, inside the allowed range.
    EXPECT_EQ(frame.reflections[0].size, 384);

    Build(/*mirrors=*/false);
    // The list still held a reflection from the build before, so this also shows that it is
    // emptied.
    EXPECT_TRUE(frame.reflections.empty());
    EXPECT_FALSE(frame.mirrors);

    // Nor is a reflection drawn for a camera that has the mirror out of its
    // picture, turned away or off to the side; one edge in view is enough.
    struct Case {
        Vec3 forward;
        size_t reflections;
    };
    // The last direction turns about 40 degrees from the mirror's centre, as atan(1 / 1.2) is
    // 39.8. The other two cameras add no reflections, so the list's size is the front camera's
    // count.
    for (const Case& c : {Case{{0, 0, -1}, 0}, Case{{1, 0, 0}, 0}, Case{{1, 0, 1.2f}, 1}}) {
        front->transform().SetForward(c.forward.normalized());
        Build();
        EXPECT_EQ(frame.reflections.size(), c.reflections) << "looking along " << c.forward.x << "," << c.forward.z;
    }
}

TEST_F(FrameBuilderTest, ParticlesInWorldSpaceAndTheBrightestDirectionalLight) {
    GameObject* fxObj = engine.CreateObject("fx");
    fxObj->transform().SetPosition({1, 2, 3});
    fxObj->transform().SetEulerAngles({0, 90, 0});
    fxObj->SetLayer(2);
    auto* fx = fxObj->AddComponent<ParticleSystem>();
    fx->Stop(true);
    // With no steady emission, the three particles from Emit are the only ones, and the count
    // below stays exact after simulating.
    fx->emissionRate = 0;
    fx->shapeAngle = 40;
    // Particles are kept relative to an object that is both moved and turned, so copying their
    // positions unconverted would fail the check against WorldPosition.
    fx->worldSpace = false;
    fx->Play();
    fx->Emit(3);
    fx->Simulate(0.5f);
    auto* idle = engine.CreateObject("idle")->AddComponent<ParticleSystem>();
    idle->Stop(true);

    auto light = [&](LightType type, Color color, float intensity, const Vec3& euler) {
        GameObject* go = engine.CreateObject("light");
        go->transform().SetEulerAngles(euler);
        Light* l = go->AddComponent<Light>();
        l->type = type;
        l->color = color;
        l->intensity = intensity;
        return l;
    };
    light(LightType::Directional, Color::white(), 0.5f, {90, 0, 0});
    Light* sun = light(LightType::Directional, Color{1, 0.5f, 0, 1}, 2, {30, 0, 0});
    // Has the highest intensity of the three but is not directional, so it must not be chosen.
    light(LightType::Point, Color::white(), 10, {0, 0, 0});
    services.renderWorld->ambientLight = {0.1f, 0.2f, 0.3f, 1};

    Build();
    ASSERT_EQ(frame.effects.size(), 1u) << "an effect with no particles is left out";
    const ParticleDraw& e = frame.effects[0];
    EXPECT_EQ(e.layer, 2);
    ExpectNear(e.origin, {1, 2, 3}, "effect origin");
    ASSERT_EQ(e.count, 3u);
    for (uint32_t i = 0; i < e.count; ++i) {
        const Particle& p = fx->particles()[i];
        // The particles of all effects lie in one list; `first` is where this effect's run begins.
        const ParticlePoint& q = frame.particles[e.first + i];
        ExpectNear(q.position, fx->WorldPosition(p), "particle in world space");
        EXPECT_FLOAT_EQ(q.color.a, fx->DrawColor(p).a) << "faded as drawn";
        EXPECT_FLOAT_EQ(q.size, p.size);
    }
    ExpectNear(frame.light.direction, sun->direction().normalized(), "the brighter light");
    // (1, 0.5, 0) times intensity 2 gives (2, 1, 0).
    ExpectNear(frame.light.color, {2, 1, 0}, "colour times intensity");
    ExpectNear(frame.light.ambient, {0.1f, 0.2f, 0.3f}, "ambient");

    Build(true, /*particles=*/false);
    EXPECT_TRUE(frame.effects.empty());
    EXPECT_TRUE(frame.particles.empty());
}

TEST_F(FrameBuilderTest, ASteadySceneRefillsItsFrameWithoutAllocating) {
    auto hair = std::make_shared<Material>("hair");
    MeshPtr piece = MakeCubeMesh({0.1f, 0.1f, 0.1f});
    for (int i = 0; i < 200; ++i) {
        GameObject* go = engine.CreateObject("piece");
        go->transform().SetPosition({i * 0.01f, 0, 0});
        go->AddComponent<MeshFilter>()->SetSharedMesh(piece);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(hair);
    }
    auto* skin = engine.CreateObject("face")->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(MakeQuadMesh());
    AddMirror();
    AddCamera("cam", {0, 0, -5}, 0);
    auto* fx = engine.CreateObject("fx")->AddComponent<ParticleSystem>();
    fx->Emit(20);

    // The first build may allocate while its lists grow. The two checks after it make sure
    // reflections and particles are really present, so the zero below covers them too.
    Build();
    ASSERT_EQ(frame.reflections.size(), 1u);
    ASSERT_EQ(frame.particles.size(), 20u);
    g_allocations = 0;
    g_counting = true;
    Build();
    // Counting stops before the expectations, since the test library may allocate on its own.
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    // 200 pieces, the face and the mirror.
    EXPECT_EQ(frame.meshes.size(), 202u);
}

}  // namespace
