#include "content/hair/BarberStage.h"

#include "content/sounds/HairSounds.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "src/common/Layers.h"
#include "src/common/Tags.h"
#include "src/hair/ExampleUseof_MeshCut.h"
#include "src/hair/FoamBrush.h"
#include "src/hair/InstrumentController.h"
#include "src/hair/Razor.h"
#include "src/hair/Scissor.h"
#include "src/hair/Trimmer.h"

namespace salon::content {

using engine::GameObject;
using engine::Vec3;

namespace {

engine::MaterialPtr Steel() {
    return std::make_shared<engine::Material>("Steel", engine::ShadingKind::Lit, engine::Color{0.75f, 0.77f, 0.8f, 1});
}

// A tool body: a box the finger grabs, tagged "Instrument" and carried on
// "Camera2" so surface rays pass through it. The grab box has no body of its
// own, so it never pairs with the thousands of hair triggers it brushes past;
// only the cutting colliders do.
template <class T>
T* MakeTool(engine::Engine& engine, engine::Transform& holder, const char* name, const Vec3& rest, const Vec3& size,
            const engine::MaterialPtr& mat) {
    GameObject* obj = engine.CreateObject(name, &holder);
    obj->transform().SetLocalPosition(rest);
    obj->SetTag(Tags::Instrument);
    obj->SetLayer(Layers::Index(Layers::Camera2));
    if (mat) {
        obj->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MakeCubeMesh(size));
        obj->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    }
    obj->AddComponent<engine::BoxCollider>()->SetSize(size);
    return obj->AddComponent<T>();
}

// A visible part of a tool, on the tools' layer so surface rays pass it.
GameObject* ToolPart(engine::Engine& engine, engine::Transform& tool, const char* name, const Vec3& size,
                     const Vec3& at, const engine::MaterialPtr& mat) {
    GameObject* part = engine.CreateObject(name, &tool);
    part->SetLayer(Layers::Index(Layers::Camera2));
    part->transform().SetLocalPosition(at);
    part->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MakeCubeMesh(size));
    part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    return part;
}

// The scissors as the player holds them: two blades on a pivot, pointing
// across the screen toward the head, with the finger rings behind. Each
// blade has a snipping clip that swings it open and shut about the pivot
// while the scissors are worked.
void BuildScissorBlades(engine::Engine& engine, Scissor& scissor, const engine::MaterialPtr& steel) {
    static const engine::MaterialPtr dark = std::make_shared<engine::Material>("ScissorRings", engine::ShadingKind::Lit,
                                                                               engine::Color{0.2f, 0.2f, 0.24f, 1});
    engine::Transform& t = scissor.transform();
    for (int k = 0; k < 2; ++k) {
        const float side = k == 0 ? 1.0f : -1.0f;
        GameObject* pivot = engine.CreateObject(k == 0 ? "BladeA" : "BladeB", &t);
        pivot->SetLayer(Layers::Index(Layers::Camera2));
        // The blade runs across the cutting edge, mostly to the left of the
        // pivot; its ring is to the right.
        ToolPart(engine, pivot->transform(), "Blade", {0.065f, 0.004f, 0.0025f}, {-0.012f, side * 0.002f, 0}, steel);
        ToolPart(engine, pivot->transform(), "Ring", {0.018f, 0.012f, 0.004f}, {0.03f, side * 0.008f, 0}, dark);
        auto clip = engine::AnimationClip::Create(k == 0 ? "SnipA" : "SnipB");
        clip->wrapMode = engine::WrapMode::Loop;
        clip->SetEulerCurve(
            "", {{0.0f, {0, 0, side * 14.0f}}, {0.12f, {0, 0, side * 1.0f}}, {0.25f, {0, 0, side * 14.0f}}});
        auto* anim = pivot->AddComponent<engine::Animation>();
        anim->clip = clip;
        anim->playAutomatically = false;
        pivot->transform().SetLocalEulerAngles({0, 0, side * 14.0f});
        scissor.scissorAnimations[static_cast<size_t>(k)] = engine::Ref<engine::Animation>(anim);
    }
    ToolPart(engine, t, "Pivot", {0.006f, 0.006f, 0.006f}, {}, steel);
}

// A cutting collider: a trigger box on a kinematic body of its own (which
// makes it report the hair it enters), off until a stroke switches it on.
// Hair lies within a couple of centimetres of the scalp the tool hugs, so
// the box reaches that far in depth and no further: every strand it could
// overlap costs a contact test each physics step.
engine::BoxCollider* MakeCutter(engine::Engine& engine, engine::Transform& tool, const char* tag, const Vec3& size,
                                const engine::Quat& rotation = engine::Quat::identity()) {
    GameObject* obj = engine.CreateObject(std::string(tag) + "Edge", &tool);
    obj->SetTag(tag);
    obj->SetLayer(Layers::Index(Layers::Camera2));
    obj->transform().SetLocalRotation(rotation);
    auto* box = obj->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    box->SetEnabled(false);
    auto* body = obj->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    return box;
}

}  // namespace

BarberStage BuildBarberStage(engine::Engine& engine, float distance) {
    RegisterHairTags();
    engine::Tags::Register(kHeadSurfaceTag);
    Layers::Register();
    BarberStage st;
    engine.Build([&] {
        st.head = engine.CreateObject("Head");
        auto* surface = st.head->AddComponent<engine::SphereCollider>();
        surface->SetRadius(0.11f);
        st.head->SetTag(kHeadSurfaceTag);

        GameObject* camObj = engine.CreateObject("BarberCamera");
        camObj->SetTag("MainCamera");
        st.camera = camObj->AddComponent<engine::Camera>();
        st.camera->nearClipPlane = 0.05f;
        st.camera->fieldOfView = 50.0f;
        st.toolHolder = camObj;
        LookAtSide(st, -1, distance);

        auto steel = Steel();
        const auto foamWhite = std::make_shared<engine::Material>("BrushFoam", engine::ShadingKind::Lit,
                                                                  engine::Color{0.96f, 0.96f, 0.98f, 1});
        engine::Transform& holder = camObj->transform();
        // Scissors rest low on the right. The blade is a thin board whose
        // right axis (its plane's normal, the board's thin side) points up
        // the screen and half into it: the plane slants away from the eye,
        // so a downward stroke cuts across strands that hang or lie down the
        // scalp and, where hair stands out towards the eye, meets each strand
        // first at its deep end, by the scalp, and cuts it there.
        st.scissor =
            MakeTool<Scissor>(engine, holder, "Scissors", {0.09f, -0.07f, 0.3f}, {0.05f, 0.05f, 0.01f}, nullptr);
        BuildScissorBlades(engine, *st.scissor, steel);
        const Vec3 bladeNormal = Vec3{0, 1, 1}.normalized();
        const Vec3 bladeLength = Vec3::right();
        engine::BoxCollider* blade =
            MakeCutter(engine, st.scissor->transform(), kScissorTag, {0.006f, 0.07f, 0.04f},
                       engine::Quat::LookRotation(Vec3::Cross(bladeNormal, bladeLength), bladeLength));
        // The cut's plane runs through the blade's origin. The box trails
        // above it (on the normal's side), so the origin is the edge that leads a downward stroke:
        // whenever the blade first touches a strand its plane has already
        // crossed it, however far the blade moved in that step. With the
        // plane in the box's middle a strand first touched by the lower half
        // would be met above its top, left uncut, and stay in contact (and
        // so uncut) for the rest of the stroke, stroke after stroke.
        blade->SetCenter({0.003f, 0, 0});
        st.blade = blade->gameObject().AddComponent<ExampleUseof_MeshCut>();
        st.scissor->TriggeringColliders = {blade};
        st.scissor->InstrumentWorkingTag = kHeadSurfaceTag;
        auto* snip = st.scissor->gameObject().AddComponent<engine::AudioSource>();
        snip->clip = MakeScissorSnip();
        snip->playOnAwake = false;

        st.razor = MakeTool<Razor>(engine, holder, "Razor", {-0.09f, -0.07f, 0.3f}, {0.03f, 0.012f, 0.01f}, steel);
        st.razor->TriggeringColliders = {MakeCutter(engine, st.razor->transform(), kRazorTag, {0.04f, 0.02f, 0.04f})};
        st.razor->InstrumentWorkingTag = kHeadSurfaceTag;

        st.trimmer = MakeTool<Trimmer>(engine, holder, "Trimmer", {0.09f, 0.06f, 0.3f}, {0.02f, 0.04f, 0.015f}, steel);
        st.trimmer->TriggeringColliders = {
            MakeCutter(engine, st.trimmer->transform(), kTrimmerTag, {0.03f, 0.03f, 0.04f})};
        st.trimmer->InstrumentWorkingTag = kHeadSurfaceTag;
        st.trimmer->rotationSpeed = 4.0f;
        auto* buzz = st.trimmer->gameObject().AddComponent<engine::AudioSource>();
        buzz->clip = MakeTrimmerBuzz();
        buzz->loop = true;
        buzz->playOnAwake = false;

        st.brush =
            MakeTool<FoamBrush>(engine, holder, "Brush", {-0.09f, 0.06f, 0.3f}, {0.025f, 0.025f, 0.02f}, foamWhite);
        // The brush foams whichever way it moves.
        st.brush->TriggeringColliders = {MakeCutter(engine, st.brush->transform(), kBrushTag, {0.04f, 0.04f, 0.04f})};
        st.brush->InstrumentWorkingTag = kHeadSurfaceTag;
        st.brush->rotationSpeed = 4.0f;

        GameObject* dispatch = engine.CreateObject("InstrumentController");
        st.controller = dispatch->AddComponent<InstrumentController>();
    });
    return st;
}

void LookAtSide(BarberStage& st, int side, float distance) {
    // -1: in front of the face.
    static const Vec3 from[5] = {{0, 0.02f, 1}, {-1, 0.15f, 0}, {1, 0.15f, 0}, {0, 0.2f, 1}, {0, 0.1f, -1}};
    Vec3 dir = from[side + 1].normalized();
    engine::Transform& cam = st.camera->transform();
    cam.SetPosition(st.head->transform().position() + dir * distance);
    cam.LookAt(st.head->transform().position(), Vec3::up());
}

void ShowOnly(BarberStage& st, Instrument* tool) {
    for (Instrument* t : {static_cast<Instrument*>(st.scissor), static_cast<Instrument*>(st.razor),
                          static_cast<Instrument*>(st.trimmer), static_cast<Instrument*>(st.brush)})
        t->gameObject().SetActive(t == tool);
}

}  // namespace salon::content
