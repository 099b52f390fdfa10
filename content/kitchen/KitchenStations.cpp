#include "content/kitchen/KitchenStations.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/kitchen/HangDown.h"
#include "content/kitchen/KitchenRoom.h"
#include "content/kitchen/KitchenSounds.h"
#include "content/kitchen/MixingMeter.h"
#include "content/kitchen/SauceSpot.h"
#include "content/kitchen/StationZone.h"
#include "content/salon/Shapes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "src/common/Layers.h"
#include "src/common/Tags.h"
#include "src/interaction/GeneralMethods.h"
#include "src/interaction/Pickable.h"
#include "src/interaction/platform/ArmsRig.h"
#include "src/interaction/platform/WalkingPlayer.h"
#include "src/kitchen/Beater.h"
#include "src/kitchen/EggBrokenShellReplace.h"
#include "src/kitchen/FruitInfo.h"
#include "src/kitchen/HearthBurner.h"
#include "src/kitchen/Ingredient.h"
#include "src/kitchen/IngredientToSpread.h"
#include "src/kitchen/Knife.h"
#include "src/kitchen/Lid.h"
#include "src/kitchen/LiquidCarrier.h"
#include "src/kitchen/LiquidGrow.h"
#include "src/kitchen/LiquidSurface.h"
#include "src/kitchen/Mixable.h"
#include "src/kitchen/OpenningObject.h"
#include "src/kitchen/PowderCarrier.h"
#include "src/kitchen/Sauce.h"
#include "src/kitchen/Scoop.h"
#include "src/kitchen/YolkScalling.h"

namespace salon::content {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::MaterialPtr;
using engine::MeshPtr;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kTop = kWorktopHeight;
constexpr int kIgnoreRaycast = 2;

// ----- the looks of the food and the things

struct Looks {
    MaterialPtr eggShell, yolk, albumen, milk, milkStream, flour, flourPack, jug, bowl, beaterBody, whisk, tomato,
        tomatoInside, knifeBlade, knifeHandle, plate, ketchup, mustard, capRed, capYellow, iceCream, tub, scoop, pizza,
        pizzaSauce, cheese, shaker, flame, burner, fridge, fridgeInside, drawer, batter, batterFading, cutlery;
};

// The scrolling stream: the lower half of the texture is clear and the
// upper half milky with running streaks, so sliding it along the stream
// makes the stream reach down and its tail leave.
engine::TexturePtr StreamTexture() {
    static const engine::TexturePtr tex = [] {
        auto t = std::make_shared<engine::Texture>(64, 16, Color::clear());
        t->name = "MilkStream";
        for (int y = 0; y < 16; ++y)
            for (int x = 32; x < 64; ++x) {
                const bool streak = ((x + y * 2) / 3) % 3 == 0;
                t->SetPixel(x, y, streak ? Color{0.92f, 0.92f, 0.9f, 1.0f} : Color{1, 1, 1, 0.92f});
            }
        t->repeat = true;
        t->linearFilter = true;
        return t;
    }();
    return tex;
}

engine::TexturePtr LumpTexture() {
    static const engine::TexturePtr tex = [] {
        auto t = std::make_shared<engine::Texture>(32, 32, Color::clear());
        t->name = "Lumps";
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const float u = static_cast<float>(x), v = static_cast<float>(y);
                const float blob = std::sin(u * 0.7f) * std::cos(v * 0.9f) + std::sin((u + v) * 0.35f);
                if (blob > 0.4f) t->SetPixel(x, y, {0.95f, 0.85f, 0.45f, 1});
                else if (blob > -0.2f) t->SetPixel(x, y, {0.98f, 0.95f, 0.85f, 0.85f});
            }
        t->repeat = true;
        return t;
    }();
    return tex;
}

Looks MakeLooks() {
    Looks l;
    l.eggShell = Paint("EggShell", {0.96f, 0.90f, 0.80f, 1});
    l.yolk = Paint("Yolk", {1.0f, 0.72f, 0.10f, 1});
    l.albumen = Paint("Albumen", {1.0f, 1.0f, 0.97f, 0.85f}, engine::ShadingKind::Transparent);
    l.milk = Paint("Milk", {0.98f, 0.98f, 0.96f, 1});
    l.milkStream = Paint("MilkStreamLook", Color::white(), engine::ShadingKind::Transparent);
    l.milkStream->mainTexture = StreamTexture();
    l.milkStream->mainTextureScale = {0.5f, 1.0f};
    l.milkStream->doubleSided = true;
    l.flour = Paint("Flour", {0.97f, 0.96f, 0.92f, 1});
    l.flourPack = Paint("FlourPack", {0.85f, 0.55f, 0.30f, 1});
    l.jug = Paint("JugGlass", {0.80f, 0.90f, 0.95f, 1});
    l.bowl = Paint("MixingBowl", {0.75f, 0.85f, 0.95f, 1});
    l.beaterBody = Paint("BeaterBody", {0.92f, 0.35f, 0.35f, 1});
    l.whisk = Paint("Whisk", {0.85f, 0.86f, 0.88f, 1});
    l.tomato = Paint("Tomato", {0.85f, 0.12f, 0.10f, 1});
    l.tomatoInside = Paint("TomatoFlesh", {0.95f, 0.40f, 0.35f, 1});
    l.knifeBlade = Paint("KnifeBlade", {0.85f, 0.87f, 0.90f, 1});
    l.knifeHandle = Paint("KnifeHandle", {0.15f, 0.12f, 0.12f, 1});
    l.plate = Paint("Plate", {0.98f, 0.98f, 0.98f, 1});
    l.ketchup = Paint("Ketchup", {0.78f, 0.06f, 0.06f, 1});
    l.mustard = Paint("Mustard", {0.95f, 0.78f, 0.10f, 1});
    l.capRed = Paint("CapRed", {0.95f, 0.95f, 0.95f, 1});
    l.capYellow = Paint("CapYellow", {0.30f, 0.30f, 0.32f, 1});
    l.iceCream = Paint("Vanilla", {0.99f, 0.94f, 0.78f, 1});
    l.tub = Paint("Tub", {0.55f, 0.30f, 0.55f, 1});
    l.scoop = Paint("ScoopMetal", {0.80f, 0.82f, 0.86f, 1});
    l.pizza = Paint("PizzaBase", {0.95f, 0.80f, 0.55f, 1});
    l.pizzaSauce = Paint("PizzaSauce", {0.80f, 0.18f, 0.10f, 1});
    l.cheese = Paint("Cheese", {1.0f, 0.85f, 0.30f, 1});
    l.shaker = Paint("Shaker", {0.35f, 0.55f, 0.80f, 1});
    l.flame = Paint("Flame", {0.35f, 0.55f, 1.0f, 1}, engine::ShadingKind::Unlit);
    l.burner = Paint("Burner", {0.12f, 0.12f, 0.13f, 1});
    l.fridge = Paint("Fridge", {0.92f, 0.93f, 0.94f, 1});
    l.fridgeInside = Paint("FridgeInside", {0.80f, 0.86f, 0.90f, 1}, engine::ShadingKind::Unlit);
    l.drawer = Paint("Drawer", {0.38f, 0.57f, 0.53f, 1});
    l.batter = Paint("Batter", {1, 1, 1, 1}, engine::ShadingKind::Transparent);
    l.batter->mainTexture = LumpTexture();
    l.batter->mainTextureScale = {3, 3};
    l.batterFading = l.batter->Clone();
    l.batterFading->name = "BatterFading";
    l.batterFading->SetColor("_Color", {1, 1, 1, 1});
    l.cutlery = Paint("Cutlery", {0.82f, 0.84f, 0.86f, 1});
    return l;
}

const Looks& L() {
    static const Looks l = MakeLooks();
    return l;
}

// ----- shapes

// A strip that crosses itself, so a thin stream reads from every side; u
// runs from 0 at the bottom to 1 at the top.
MeshPtr StreamStrip(float length, float width) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "Stream";
    std::vector<uint32_t> tris;
    for (int k = 0; k < 2; ++k) {
        const Vec3 side = k == 0 ? Vec3{width / 2, 0, 0} : Vec3{0, 0, width / 2};
        const Vec3 n = k == 0 ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
        const uint32_t base = static_cast<uint32_t>(m->vertices.size());
        for (const auto& [p, uv] :
             {std::pair{Vec3{0, 0, 0} - side, Vec2{1, 0}}, std::pair{Vec3{0, 0, 0} + side, Vec2{1, 1}},
              std::pair{Vec3{0, -length, 0} + side, Vec2{0, 1}}, std::pair{Vec3{0, -length, 0} - side, Vec2{0, 0}}}) {
            m->vertices.push_back(p);
            m->normals.push_back(n);
            m->uv.push_back(uv);
        }
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->SetTriangles(std::move(tris));
    return m;
}

// An open cup or bowl turned about y: `rim` at `height`, `floor` at the bottom.
MeshPtr Bowl(float floor, float rim, float height, float wall = 0.008f) {
    return MakeLathe(
        {{0.0f, 0.0f}, {floor, 0.0f}, {rim, height}, {rim - wall, height}, {floor - wall, wall}, {0.0f, wall}}, 28,
        true);
}

void Solid(GameObject* o, Vec3 size, Vec3 centre = {}) {
    auto* c = o->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetCenter(centre);
}

GameObject* Trigger(Engine& e, Transform* parent, const std::string& name, Vec3 at, Vec3 size, int layer = 0) {
    GameObject* o = e.CreateObject(name, parent);
    o->transform().SetLocalPosition(at);
    auto* c = o->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(true);
    o->SetLayer(layer);
    return o;
}

// The floor and walls of a round dish as boxes around it, so what falls in
// stays in, and near the round of the dish.
void DishWalls(GameObject* dish, float radius, float height) {
    Solid(dish, {radius * 1.6f, 0.012f, radius * 1.6f}, {0, 0.006f, 0});
    const float side = 2.0f * radius * std::tan(3.14159265f / 8.0f) + 0.01f;
    for (int k = 0; k < 8; ++k) {
        GameObject* wall = dish->engine().CreateObject("DishWall", &dish->transform());
        const float a = 45.0f * static_cast<float>(k);
        wall->transform().SetLocalEulerAngles({0, a, 0});
        Solid(wall, {side, height, 0.012f}, {0, height / 2, radius});
    }
}

// Something the hands can take: a trigger the hand touches, and a solid box
// it lies and falls with.
Pickable* Item(Engine& e, Transform* parent, const std::string& name, Vec3 at, Vec3 size, Vec3 centre = {},
               float yaw = 0.0f) {
    GameObject* o = e.CreateObject(name, parent);
    o->SetTag(Tags::Pickable);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalEulerAngles({0, yaw, 0});
    auto* trigger = o->AddComponent<engine::BoxCollider>();
    trigger->SetSize(size + Vec3{0.03f, 0.03f, 0.03f});
    trigger->SetCenter(centre);
    trigger->SetIsTrigger(true);
    Solid(o, size, centre);
    return o->AddComponent<Pickable>();
}

// A hand target of an action, hanging from the player's body, with the
// rotation tween that tilts the hand there.
Transform* HandTarget(Engine& e, Transform* body, const std::string& name, Vec3 tilt, float seconds) {
    GameObject* t = e.CreateObject(name, body);
    auto* tw = t->AddComponent<engine::TweenRotation>();
    tw->from = {0, 0, 0};
    tw->to = tilt;
    tw->duration = seconds;
    tw->method = engine::Tween::Method::EaseInOut;
    tw->ignoreTimeScale = false;
    tw->SetEnabled(false);
    return &t->transform();
}

engine::ParticleSystem* Drops(GameObject* o, Color color, float speed, float size, float rate, float gravity) {
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->startColor = color;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->startLifetime = 0.5f;
    ps->emissionRate = rate;
    ps->gravityModifier = gravity;
    ps->shapeAngle = 6.0f;
    ps->worldSpace = true;
    ps->maxParticles = 200;
    return ps;
}

// ----- the mixing corner

void BuildMixingCorner(Engine& e, Transform* room, Transform* body, KitchenStations& s) {
    const Looks& l = L();
    const float z = kNorthFront + 0.3f;
    s.mixing = {{-1.1f, 0, 1.85f}, 0.0f};

    // The bowl: its floor, walls and a rim the pointers aim at.
    GameObject* bowl = AddPart(e, room, "MixingBowl", Bowl(0.1f, 0.16f, 0.11f), l.bowl, {-1.25f, kTop, z});
    DishWalls(bowl, 0.13f, 0.1f);
    Trigger(e, &bowl->transform(), "MixingBowlRim", {0, 0.1f, 0}, {0.3f, 0.01f, 0.3f});
    s.mixingBowl = bowl;

    // The milk it fills with, in two stages, and the lumpy look of the
    // mixture that fades as it is beaten.
    static const MeshPtr milkMesh = MakeLathe({{0, 0}, {0.12f, 0}, {0.12f, 0.95f}, {0, 0.95f}}, 24, false);
    GameObject* milk = AddPart(e, &bowl->transform(), "BowlMilk", milkMesh, l.milk, {0, 0.012f, 0}, {}, {1, 0.004f, 1});
    auto* milkZone = milk->AddComponent<engine::BoxCollider>();
    milkZone->SetSize({0.24f, 6.0f, 0.24f});
    milkZone->SetCenter({0, 3.0f, 0});
    milkZone->SetIsTrigger(true);
    milk->SetLayer(kIgnoreRaycast);
    s.milk = milk->AddComponent<LiquidGrow>();
    s.milk->LiquidInd = 1;
    s.milk->growTimePerUnit = 1.2f;
    s.milk->scale = {{1, 0.004f, 1}, {1, 0.03f, 1}, {1, 0.065f, 1}};
    GameObject* lumps = AddPart(e, &milk->transform(), "Batter", MakeCylinder(0.117f, 0.117f, 0.001f, 24),
                                l.batter->Clone(), {0, 1.0f, 0});
    s.batter = lumps->AddComponent<Mixable>();
    s.batter->newMaterial = l.batterFading->Clone();
    s.meter = bowl->AddComponent<MixingMeter>();
    s.meter->radius = 0.11f;
    s.meter->reach = 0.06f;
    s.meter->look = s.batter;

    // Two eggs in a tray.
    AddPart(e, room, "EggTray", MakeRoundedBox({0.2f, 0.03f, 0.1f}, 0.01f), l.flourPack, {-1.75f, kTop + 0.015f, z});
    static const MeshPtr egg = MakeSphere(0.026f, 10, 16);
    static const MeshPtr halfShell = Bowl(0.012f, 0.026f, 0.022f, 0.003f);
    for (int k = 0; k < 2; ++k) {
        Pickable* p = Item(e, room, k == 0 ? "Egg" : "Second Egg",
                           {-1.8f + 0.1f * static_cast<float>(k), kTop + 0.06f, z}, {0.05f, 0.065f, 0.05f});
        GameObject& o = p->gameObject();
        o.AddComponent<engine::MeshFilter>()->SetSharedMesh(egg);
        o.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(l.eggShell);
        o.transform().SetLocalScale({1, 1.25f, 1});
        GameObject* shells = e.CreateObject("Shells", &o.transform());
        AddPart(e, &shells->transform(), "ShellUpper", halfShell, l.eggShell, {0.01f, 0.012f, 0}, {180, 0, 20});
        AddPart(e, &shells->transform(), "ShellLower", halfShell, l.eggShell, {-0.01f, -0.012f, 0}, {0, 0, 20});
        shells->SetActive(false);
        auto* replace = o.AddComponent<EggBrokenShellReplace>();
        replace->shells = shells;
        s.eggs.push_back(p);
    }

    // The milk jug, full: a surface that reaches its spout, and a stream
    // that hangs from the spout and runs into whatever is under it.
    {
        Pickable* p = Item(e, room, "Milk Jug", {-0.55f, kTop, z}, {0.1f, 0.19f, 0.1f}, {0, 0.095f, 0});
        GameObject& o = p->gameObject();
        AddPart(e, &o.transform(), "JugBody", Bowl(0.045f, 0.05f, 0.19f, 0.006f), l.jug);
        // The spout faces away from the hand, so the jug pours forward.
        AddPart(e, &o.transform(), "JugHandle", MakeTorus(0.04f, 0.008f, 16, 6), l.jug, {0, 0.11f, -0.05f},
                {0, 90, 90});
        AddPart(e, &o.transform(), "JugSpout", MakeCylinder(0.012f, 0.018f, 0.03f, 10), l.jug, {0, 0.18f, 0.05f},
                {60, 0, 0});
        auto* jug = o.AddComponent<LiquidCarrier>();
        jug->LiquidInd = 1;
        jug->liquidAmount = 3.0f;
        jug->startDropAmnt = 0.5f;
        jug->middleDropAmnt = 1.0f;
        jug->endDropAmnt = 0.5f;
        jug->streamStartSpeed = 0.35f;
        jug->streamEndSpeed = 0.35f;
        jug->StreamMiddleSpeed = 2.0f;
        jug->middleThresholdValue = 0.5f;
        jug->IKElevation = 0.25f;
        jug->zOffset = -0.2f;
        jug->BasePosition = {0, 0.02f, 0};
        jug->LiquidWastageChecker = s.milk;
        jug->RightIkTarget = HandTarget(e, body, "JugRightHand", {75, 0, 0}, 0.5f);
        jug->LeftIkTarget = HandTarget(e, body, "JugLeftHand", {75, 0, 0}, 0.5f);
        GameObject* spout = e.CreateObject("JugLid", &o.transform());
        spout->transform().SetLocalPosition({0, 0.185f, 0.045f});
        auto* lidZone = spout->AddComponent<engine::SphereCollider>();
        lidZone->SetRadius(0.03f);
        lidZone->SetIsTrigger(true);
        jug->lid = spout->AddComponent<Lid>();
        GameObject* surface = e.CreateObject("MilkSurface", &o.transform());
        surface->transform().SetLocalPosition({0, 0.165f, 0});
        surface->SetTag(Tags::LiquidSurface);
        auto* surfaceZone = surface->AddComponent<engine::SphereCollider>();
        surfaceZone->SetRadius(0.035f);
        surfaceZone->SetIsTrigger(true);
        // A still body of its own, so the spout feels it while the jug is in a hand.
        auto* still = surface->AddComponent<engine::Rigidbody>();
        still->SetIsKinematic(true);
        still->SetUseGravity(false);
        GameObject* mesh = AddPart(e, &o.transform(), "MilkSurfaceMesh", MakeCylinder(0.044f, 0.044f, 0.004f, 20),
                                   l.milk, {0, 0.165f, 0});
        auto* level = surface->AddComponent<LiquidSurface>();
        level->lid = jug->lid;
        level->SurfaceMesh = &mesh->transform();
        jug->surface = level;
        GameObject* stream = e.CreateObject("MilkStream", &o.transform());
        stream->transform().SetLocalPosition({0, 0.19f, 0.06f});
        stream->AddComponent<HangDown>();
        GameObject* strip =
            AddPart(e, &stream->transform(), "MilkStreamMesh", StreamStrip(0.32f, 0.022f), l.milkStream->Clone());
        jug->streamMesh = strip->GetComponent<engine::MeshRenderer>();
        jug->streamMesh->material()->mainTextureOffset = {0, 0};
        GameObject* flow =
            Trigger(e, &stream->transform(), "MilkFlow", {0, -0.18f, 0}, {0.03f, 0.36f, 0.03f}, kIgnoreRaycast);
        flow->SetTag(Tags::LiquidStream);
        GameObject* splash = e.CreateObject("MilkSplash", &stream->transform());
        splash->transform().SetLocalPosition({0, -0.3f, 0});
        splash->transform().SetLocalEulerAngles({-90, 0, 0});
        Drops(splash, {1, 1, 1, 0.9f}, 0.6f, 0.012f, 40.0f, 0.4f);
        splash->SetActive(false);
        jug->streamParticles = splash;
        auto* sound = o.AddComponent<engine::AudioSource>();
        sound->clip = KitchenSounds::Get().pour;
        sound->loop = true;
        sound->playOnAwake = false;
        sound->volume = 0.5f;
        p->OnPicked.Add(engine::bind(jug, &LiquidCarrier::OnContainerPicked));
        s.jug = p;
    }

    // The flour: a pack whose pile drops out in one go.
    {
        Pickable* p = Item(e, room, "Flour", {-0.25f, kTop, z}, {0.09f, 0.16f, 0.06f}, {0, 0.08f, 0});
        GameObject& o = p->gameObject();
        AddPart(e, &o.transform(), "FlourPack", UnitCube(), l.flourPack, {0, 0.08f, 0}, {}, {0.09f, 0.16f, 0.06f});
        GameObject* inside =
            AddPart(e, &o.transform(), "FlourInside", UnitCube(), l.flour, {0, 0.155f, 0}, {}, {0.08f, 0.01f, 0.05f});
        auto* pack = o.AddComponent<PowderCarrier>();
        pack->IKElevation = 0.22f;
        pack->zOffset = -0.14f;
        pack->RightIkTarget = HandTarget(e, body, "FlourRightHand", {110, 0, 0}, 0.5f);
        pack->LeftIkTarget = HandTarget(e, body, "FlourLeftHand", {110, 0, 0}, 0.5f);
        GameObject* pile =
            AddPart(e, &o.transform(), "FlourPile", MakeLathe({{0, 0}, {0.05f, 0}, {0.02f, 0.03f}, {0, 0.035f}}, 16),
                    l.flour, {0, 0.15f, 0.02f});
        pile->AddComponent<engine::SphereCollider>()->SetRadius(0.025f);
        auto* fall = pile->AddComponent<engine::Rigidbody>();
        fall->SetIsKinematic(true);
        fall->SetMass(0.2f);
        auto* ingredient = pile->AddComponent<Ingredient>();
        ingredient->name = "Flour";
        ingredient->SetEnabled(false);
        pile->SetActive(false);
        pack->pile = &pile->transform();
        pack->DummySurface = inside;
        s.flour = p;
    }

    // The beater, with a whisk either side that spins while it runs.
    {
        Pickable* p = Item(e, room, "Beater", {-0.85f, kTop + 0.14f, z}, {0.07f, 0.1f, 0.12f}, {0, 0.04f, 0}, 90.0f);
        GameObject& o = p->gameObject();
        AddPart(e, &o.transform(), "BeaterMotor", MakeRoundedBox({0.07f, 0.06f, 0.12f}, 0.02f), l.beaterBody,
                {0, 0.03f, 0});
        AddPart(e, &o.transform(), "BeaterHandle", MakeRoundedBox({0.03f, 0.05f, 0.1f}, 0.012f), l.beaterBody,
                {0, 0.085f, 0.01f});
        auto* b = o.AddComponent<Beater>();
        b->rtation = {0, 25, 0};
        // The whisks lean forward from the motor, so they hang straight
        // down into a bowl the cook looks down at.
        GameObject* whisks = e.CreateObject("Whisks", &o.transform());
        whisks->transform().SetLocalEulerAngles({-35, 0, 0});
        for (bool left : {true, false}) {
            GameObject* whisk = e.CreateObject(left ? "LeftWhisk" : "RightWhisk", &whisks->transform());
            whisk->transform().SetLocalPosition({0, 0, left ? -0.025f : 0.025f});
            AddPart(e, &whisk->transform(), "WhiskShaft", MakeCylinder(0.004f, 0.004f, 0.07f, 6), l.whisk,
                    {0, -0.035f, 0});
            for (float turn : {0.0f, 90.0f})
                AddPart(e, &whisk->transform(), "WhiskLoop", MakeTorus(0.02f, 0.0025f, 14, 5), l.whisk, {0, -0.095f, 0},
                        {90, turn, 0}, {1, 1, 1.5f});
            GameObject* tip = e.CreateObject("WhiskTip", &whisk->transform());
            tip->transform().SetLocalPosition({0, -0.09f, 0});
            auto* c = tip->AddComponent<engine::SphereCollider>();
            c->SetRadius(0.025f);
            c->SetIsTrigger(true);
            c->SetEnabled(false);
            (left ? b->leftArm : b->rightArm) = &whisk->transform();
            (left ? b->leftArmCollider : b->rightArmCollider) = c;
        }
        s.beater = b;
        s.meter->beaters.emplace_back(b);
    }
}

// ----- the stove

void BuildStove(Engine& e, Transform* room, KitchenStations& s) {
    const Looks& l = L();
    const KitchenPalette& p = Kitchen();
    const float z = kNorthFront + 0.3f;
    s.stove = {{1.3f, 0, 1.8f}, 0.0f};
    AddPart(e, room, "Hob", UnitCube(), l.burner, {1.3f, kTop + 0.005f, z}, {}, {0.9f, 0.01f, 0.5f});
    static const MeshPtr ring = MakeTorus(0.07f, 0.012f, 20, 6);
    static const MeshPtr flameRing = MakeTorus(0.06f, 0.01f, 20, 6);
    static const MeshPtr dial = MakeCylinder(0.03f, 0.03f, 0.025f, 16);
    for (int k = 0; k < 2; ++k) {
        const float x = 1.05f + 0.5f * static_cast<float>(k);
        AddPart(e, room, "BurnerRing", ring, p.darkSteel, {x, kTop + 0.02f, z});
        // The flame over the ring: a blue crown with licks of fire and a hiss.
        GameObject* fire = e.CreateObject("Flame", room);
        fire->transform().SetLocalPosition({x, kTop + 0.035f, z});
        AddPart(e, &fire->transform(), "FlameCrown", flameRing, l.flame, {}, {}, {1, 2.5f, 1});
        GameObject* licks = e.CreateObject("FlameLicks", &fire->transform());
        licks->transform().SetLocalEulerAngles({-90, 0, 0});
        auto* ps = Drops(licks, {1.0f, 0.55f, 0.15f, 0.9f}, 0.25f, 0.025f, 60.0f, -0.05f);
        ps->shapeRadius = 0.06f;
        ps->startLifetime = 0.25f;
        auto* hiss = fire->AddComponent<engine::AudioSource>();
        hiss->clip = KitchenSounds::Get().sizzle;
        hiss->loop = true;
        hiss->playOnAwake = true;
        fire->SetActive(false);

        // The knob on the worktop's front: a dial that turns a quarter turn
        // about its axle, which points out at the cook.
        GameObject* mount = e.CreateObject("KnobMount", room);
        mount->transform().SetLocalPosition({x, 0.75f, kNorthFront - 0.02f});
        mount->transform().SetLocalEulerAngles({0, -90, 0});
        GameObject* knob = e.CreateObject(k == 0 ? "Left Burner Knob" : "Right Burner Knob", &mount->transform());
        knob->transform().SetLocalEulerAngles({0, -180, 0});
        AddPart(e, &knob->transform(), "KnobDial", dial, p.steel, {}, {0, 0, 90});
        AddPart(e, &knob->transform(), "KnobPointer", UnitCube(), p.darkSteel, {0.014f, 0.012f, 0}, {},
                {0.006f, 0.03f, 0.008f});
        auto* zone = knob->AddComponent<engine::SphereCollider>();
        zone->SetRadius(0.09f);
        zone->SetIsTrigger(true);
        auto* b = knob->AddComponent<HearthBurner>();
        b->Fire = fire;
        for (bool left : {false, true}) {
            GameObject* grip = e.CreateObject(left ? "LeftKnobGrip" : "KnobGrip", room);
            grip->transform().SetLocalPosition({x + (left ? 0.02f : -0.02f), 0.75f, kNorthFront - 0.05f});
            (left ? b->leftIkPos : b->IkPos) = &grip->transform();
        }
        s.knobs.push_back(b);
    }
}

// ----- the fridge and the drawer

void BuildFridge(Engine& e, Transform* room, KitchenStations& s) {
    const Looks& l = L();
    const KitchenPalette& p = Kitchen();
    s.fridgeFront = {{2.8f, 0, 1.35f}, 0.0f};
    GameObject* root = e.CreateObject("Fridge", room);
    root->transform().SetLocalPosition({2.8f, 0, 2.6f});
    Transform* f = &root->transform();
    // The cabinet: sides, top, back and shelves; the door swings out to the right.
    SolidBox(e, f, "FridgeLeft", l.fridge, {-0.48f, 0.95f, 0}, {0.04f, 1.9f, 0.8f});
    SolidBox(e, f, "FridgeRight", l.fridge, {0.48f, 0.95f, 0}, {0.04f, 1.9f, 0.8f});
    SolidBox(e, f, "FridgeTop", l.fridge, {0, 1.88f, 0}, {1.0f, 0.04f, 0.8f});
    SolidBox(e, f, "FridgeBottom", l.fridge, {0, 0.05f, 0}, {1.0f, 0.1f, 0.8f});
    GameObject* inside = SolidBox(e, f, "Fridge Inside", l.fridgeInside, {0, 0.95f, 0.37f}, {0.92f, 1.8f, 0.04f});
    for (float y : {0.55f, 1.0f, 1.45f}) SolidBox(e, f, "FridgeShelf", p.glass, {0, y, 0.0f}, {0.9f, 0.01f, 0.7f});
    AddPart(e, f, "FridgeCarton", UnitCube(), p.white, {-0.2f, 1.1f, 0.1f}, {}, {0.09f, 0.2f, 0.09f});
    AddPart(e, f, "FridgeJar", MakeCylinder(0.05f, 0.05f, 0.12f, 14), l.mustard, {0.15f, 0.62f, 0.1f});
    GameObject* hinge = e.CreateObject("FridgeHinge", f);
    hinge->transform().SetLocalPosition({0.5f, 0, -0.42f});
    SolidBox(e, &hinge->transform(), "Fridge Door", l.fridge, {-0.5f, 0.97f, 0}, {1.0f, 1.86f, 0.05f});
    AddPart(e, &hinge->transform(), "FridgeHandle", UnitCube(), p.handle, {-0.9f, 1.1f, -0.05f}, {},
            {0.03f, 0.45f, 0.03f});
    auto* swing = hinge->AddComponent<engine::TweenRotation>();
    swing->from = {0, 0, 0};
    swing->to = {0, -105, 0};
    swing->duration = 0.8f;
    swing->method = engine::Tween::Method::EaseInOut;
    swing->ignoreTimeScale = false;
    swing->SetEnabled(false);
    GameObject* handle = e.CreateObject("FridgeHandleGrip", &hinge->transform());
    handle->transform().SetLocalPosition({-0.88f, 1.1f, -0.1f});
    GameObject* edge = e.CreateObject("FridgeDoorEdge", &hinge->transform());
    edge->transform().SetLocalPosition({-0.88f, 1.1f, 0.06f});
    auto* door0 = root->AddComponent<OpenningObject>();
    door0->Info.IKPos = &handle->transform();
    door0->Info.ClosingIkPos = &edge->transform();
    door0->Info.FridgeDoorTween = swing;
    door0->Info.ClosingTagObject = inside;
    s.fridge = door0;
}

void BuildDrawer(Engine& e, Transform* room, KitchenStations& s) {
    const Looks& l = L();
    const KitchenPalette& p = Kitchen();
    GameObject* root = e.CreateObject("Cutlery Drawer", room);
    root->transform().SetLocalPosition({kWestFront, 0.7f, 0});
    GameObject* box = e.CreateObject("DrawerBox", &root->transform());
    SolidBox(e, &box->transform(), "DrawerFront", l.drawer, {0.01f, 0, 0}, {0.02f, 0.14f, 0.5f});
    AddPart(e, &box->transform(), "DrawerHandle", UnitCube(), p.handle, {0.035f, 0, 0}, {}, {0.02f, 0.02f, 0.16f});
    AddPart(e, &box->transform(), "DrawerTray", UnitCube(), l.drawer, {-0.24f, -0.06f, 0}, {}, {0.48f, 0.01f, 0.46f});
    for (int k = 0; k < 4; ++k)
        AddPart(e, &box->transform(), "Spoon", UnitCube(), l.cutlery, {-0.25f, -0.05f, -0.12f + 0.08f * k}, {},
                {0.3f, 0.006f, 0.02f});
    auto* slide = box->AddComponent<engine::TweenPosition>();
    slide->from = {0, 0, 0};
    slide->to = {0.32f, 0, 0};
    slide->duration = 0.5f;
    slide->method = engine::Tween::Method::EaseOut;
    slide->ignoreTimeScale = false;
    slide->SetEnabled(false);
    GameObject* grip = e.CreateObject("DrawerGrip", &box->transform());
    grip->transform().SetLocalPosition({0.06f, 0, 0});
    auto* drawer = root->AddComponent<OpenningObject>();
    drawer->Info.IKPos = &grip->transform();
    drawer->Info.ClosingIkPos = &grip->transform();
    drawer->Info.PositionTween = slide;
    s.drawer = drawer;
}

// ----- the chopping board

void BuildBoard(Engine& e, Transform* room, Transform* body, const ArmsRig& hands, KitchenStations& s) {
    const Looks& l = L();
    const KitchenPalette& p = Kitchen();
    const float x = kWestFront - 0.28f;
    s.board = {{-2.45f, 0, 0}, -90.0f};
    GameObject* board = SolidBox(e, room, "Chopping Board", p.wood, {x, kTop + 0.012f, 0}, {0.32f, 0.025f, 0.5f});
    board->SetTag(Tags::Dropable);
    GameObject* zone = Trigger(e, room, "BoardZone", {-2.5f, 1.0f, 0}, {1.0f, 2.0f, 1.8f}, kIgnoreRaycast);
    s.boardZone = zone->AddComponent<StationZone>();

    // Where the hands go at the board: the food hand holds the food across
    // the board, the knife hand comes from the right and cuts downward.
    GameObject* left = e.CreateObject("ChopFoodHand", room);
    left->transform().SetLocalPosition({x + 0.08f, kTop + 0.1f, -0.06f});
    left->transform().SetLocalEulerAngles({0, -90, 0});
    s.leftHandPoint = &left->transform();
    GameObject* stroke = e.CreateObject("KnifeStroke", room);
    stroke->transform().SetLocalEulerAngles({0, 180, 0});
    auto* down = stroke->AddComponent<engine::TweenPosition>();
    down->from = {0, 0, 0};
    down->to = {0, -0.06f, 0};
    down->duration = 0.25f;
    down->ignoreTimeScale = false;
    down->SetEnabled(false);
    auto* tilt = stroke->AddComponent<engine::TweenRotation>();
    tilt->from = {0, 180, 0};
    tilt->to = {12, 180, 0};
    tilt->duration = 0.25f;
    tilt->ignoreTimeScale = false;
    tilt->SetEnabled(false);
    s.knifeStroke = stroke;
    s.rightHandPoint = &e.CreateObject("ChopKnifeHand", &stroke->transform())->transform();
    GameObject* focus = e.CreateObject("BoardFocus", room);
    focus->transform().SetLocalPosition({x, kTop, 0.15f});
    s.boardFocus = &focus->transform();

    // The knife, blade forward from its handle.
    {
        Pickable* k =
            Item(e, room, "Knife", {x + 0.05f, kTop + 0.03f, 0.35f}, {0.03f, 0.02f, 0.24f}, {0, 0, 0.06f}, 90);
        AddPart(e, &k->transform(), "KnifeHandle", MakeRoundedBox({0.022f, 0.02f, 0.1f}, 0.008f), l.knifeHandle);
        AddPart(e, &k->transform(), "KnifeBlade", MakeBlade(0.15f, 0.035f, 0.003f), l.knifeBlade, {0, 0, 0.05f});
        k->gameObject().AddComponent<Knife>();
        s.knife = k;
    }

    // The tomato: cut along its own z, a slice at a time, each slice fallen
    // from its end; the slices gather into a bunch that is carried as one.
    {
        Pickable* t = Item(e, room, "Tomato", {x + 0.02f, kTop + 0.07f, -0.45f}, {0.08f, 0.08f, 0.08f});
        GameObject& o = t->gameObject();
        static const MeshPtr round = MakeSphere(0.045f, 10, 16);
        o.AddComponent<engine::MeshFilter>()->SetSharedMesh(round);
        o.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(l.tomato);
        AddPart(e, &o.transform(), "TomatoStalk", MakeCylinder(0.006f, 0.004f, 0.015f, 6), p.cabinet, {0, 0.047f, 0});
        auto* food = o.AddComponent<FruitInfo>();
        food->sliceZScale = 0.2f;
        food->ingredientName = "Tomato";
        GameObject* end = e.CreateObject("SliceMarker", &o.transform());
        // Slices come off lying flat, so they settle where they fall.
        end->transform().SetLocalPosition({0, 0, 0.045f});
        food->sliceTrans = &end->transform();
        GameObject* knifePoint = e.CreateObject("KnifePoint", &o.transform());
        knifePoint->transform().SetLocalPosition({0.13f, 0.03f, 0.045f});
        food->myKnifeIkPoint = &knifePoint->transform();
        food->Slice = engine::Template{"TomatoSlice", [](Engine& en) {
                                           const Looks& lk = L();
                                           static const MeshPtr disc = MakeCylinder(0.042f, 0.042f, 0.012f, 16);
                                           static const MeshPtr flesh = MakeCylinder(0.034f, 0.034f, 0.013f, 16);
                                           GameObject* sl = en.CreateObject("TomatoSlice");
                                           AddPart(en, &sl->transform(), "SliceSkin", disc, lk.tomato);
                                           AddPart(en, &sl->transform(), "SliceFlesh", flesh, lk.tomatoInside);
                                           Solid(sl, {0.08f, 0.012f, 0.08f});
                                           // Slices drop onto the board and stay together there.
                                           auto* body = sl->AddComponent<engine::Rigidbody>();
                                           body->SetMass(0.03f);
                                           body->SetDrag(8.0f);
                                           body->SetAngularDrag(8.0f);
                                           return sl;
                                       }};
        // The chopped tomato as it sits in a hand while the bunch is carried.
        for (bool leftHand : {true, false}) {
            const auto& points = leftHand ? hands.leftInHand : hands.rightInHand;
            Transform* holder = points.size() > 12 ? points[12].get() : nullptr;
            GameObject* model = e.CreateObject(leftHand ? "ChoppedTomatoLeft" : "ChoppedTomatoRight", holder);
            for (int k = 0; k < 4; ++k)
                AddPart(e, &model->transform(), "HeldSlice", MakeCylinder(0.04f, 0.04f, 0.01f, 14), l.tomato,
                        {0.01f * k, 0.012f * k, 0}, {0, 0, 10.0f * k});
            GeneralMethods::ChangeLayer(*model, Layers::Camera2, true);
            model->SetActive(false);
            (leftHand ? food->ChoppedObjectInPlayerLeftHand : food->ChoppedObjectInPlayerRightHand) = model;
        }
        s.tomato = t;
    }

    // The plate, which catches sauce too.
    {
        GameObject* plate =
            AddPart(e, room, "Plate",
                    MakeLathe({{0, 0}, {0.1f, 0}, {0.135f, 0.018f}, {0.12f, 0.02f}, {0.09f, 0.006f}, {0, 0.006f}}, 28),
                    l.plate, {x + 0.02f, kTop, 0.75f});
        plate->SetTag(Tags::Dropable);
        Solid(plate, {0.26f, 0.012f, 0.26f}, {0, 0.006f, 0});
        GameObject* catchZone =
            Trigger(e, &plate->transform(), "PlateSauceZone", {0, 0.15f, 0}, {0.3f, 0.3f, 0.3f}, kIgnoreRaycast);
        auto* spot = catchZone->AddComponent<SauceSpot>();
        GameObject* blob = AddPart(e, &plate->transform(), "SauceBlob", MakeCylinder(0.08f, 0.08f, 0.004f, 20),
                                   l.ketchup->Clone(), {0, 0.009f, 0});
        blob->SetActive(false);
        spot->blob = &blob->transform();
        s.plate = plate;
        s.sauceSpot = spot;
        // Saucing holds the bottle upside down over the plate.
        for (bool leftHand : {true, false}) {
            GameObject* point = e.CreateObject(leftHand ? "SauceLeftHand" : "SauceRightHand", room);
            point->transform().SetLocalPosition({x + 0.06f, kTop + 0.3f, 0.75f + (leftHand ? -0.04f : 0.04f)});
            point->transform().SetLocalEulerAngles({160, -90, 0});
            (leftHand ? s.sauceLeft : s.sauceRight) = &point->transform();
        }
    }

    // Two sauce bottles: a stream of drops and two stream triggers under the nozzle.
    struct BottleLook {
        const char* name;
        MaterialPtr body, cap;
        Color colour;
        float z;
    };
    for (const BottleLook& b : {BottleLook{"Ketchup", l.ketchup, l.capRed, {0.78f, 0.06f, 0.06f, 1}, -0.8f},
                                BottleLook{"Mustard", l.mustard, l.capYellow, {0.95f, 0.78f, 0.1f, 1}, -1.05f}}) {
        Pickable* bottle = Item(e, room, b.name, {x + 0.05f, kTop, b.z}, {0.065f, 0.19f, 0.065f}, {0, 0.095f, 0});
        GameObject& o = bottle->gameObject();
        AddPart(e, &o.transform(), "BottleBody",
                MakeLathe({{0, 0}, {0.032f, 0}, {0.034f, 0.15f}, {0.015f, 0.18f}, {0, 0.18f}}, 18), b.body);
        AddPart(e, &o.transform(), "BottleNozzle", MakeCylinder(0.01f, 0.004f, 0.03f, 8), b.cap, {0, 0.195f, 0});
        auto* sauce = o.AddComponent<Sauce>();
        sauce->Name = b.name;
        sauce->Quantity = 6.0f;
        sauce->EjectionSpeed = 0.5f;
        sauce->SauceColor = b.colour;
        GameObject* nozzle = e.CreateObject("Nozzle", &o.transform());
        nozzle->transform().SetLocalPosition({0, 0.21f, 0});
        GameObject* drops = e.CreateObject("SauceStream", &nozzle->transform());
        drops->AddComponent<HangDown>()->worldEuler = {90, 0, 0};
        Drops(drops, b.colour, 1.2f, 0.014f, 80.0f, 1.0f);
        drops->SetActive(false);
        sauce->StreamParticles = drops;
        for (bool second : {false, true}) {
            GameObject* t = Trigger(e, &nozzle->transform(), second ? "LeftSauceStream" : "SauceStreamTrigger",
                                    {0, 0, 0}, {0.03f, 0.4f, 0.03f}, kIgnoreRaycast);
            t->GetComponent<engine::BoxCollider>()->SetCenter({0, -0.2f, 0});
            t->AddComponent<HangDown>();
            t->SetActive(false);
            (second ? sauce->LeftStreamTrigger : sauce->StreamTrigger) = t;
        }
        s.bottles.push_back(bottle);
    }
    s.bottleRight = HandTarget(e, body, "BottleRightHand", {150, 0, 0}, 0.45f);
    s.bottleLeft = HandTarget(e, body, "BottleLeftHand", {150, 0, 0}, 0.45f);
    BuildDrawer(e, room, s);
}

// ----- the dessert corner

void BuildDessert(Engine& e, Transform* room, Transform* body, KitchenStations& s) {
    const Looks& l = L();
    const float x = kEastFront + 0.3f;
    s.dessert = {{2.45f, 0, 0.4f}, 90.0f};
    GameObject* tub = AddPart(e, room, "Ice Cream Tub", Bowl(0.12f, 0.13f, 0.12f, 0.006f), l.tub, {x, kTop, 0.72f});
    DishWalls(tub, 0.12f, 0.12f);
    GameObject* cream =
        AddPart(e, &tub->transform(), "IceCream", MakeCylinder(0.118f, 0.118f, 0.01f, 24), l.iceCream, {0, 0.1f, 0});
    cream->SetTag(Tags::ScoobFillingEnable);
    auto* fillZone = cream->AddComponent<engine::BoxCollider>();
    fillZone->SetSize({0.22f, 0.06f, 0.22f});
    fillZone->SetIsTrigger(true);
    s.tub = tub;

    GameObject* bowl = AddPart(e, room, "Dessert Bowl", Bowl(0.05f, 0.1f, 0.06f), l.bowl, {x, kTop, -0.15f});
    DishWalls(bowl, 0.08f, 0.06f);
    Trigger(e, &bowl->transform(), "DessertBowlRim", {0, 0.06f, 0}, {0.2f, 0.01f, 0.2f});
    s.dessertBowl = bowl;

    Pickable* p = Item(e, room, "Scoop", {x - 0.05f, kTop + 0.02f, 0.3f}, {0.06f, 0.04f, 0.2f}, {0, 0, 0.05f});
    GameObject& o = p->gameObject();
    AddPart(e, &o.transform(), "ScoopHandle", MakeRoundedBox({0.02f, 0.015f, 0.12f}, 0.006f), l.scoop);
    AddPart(e, &o.transform(), "ScoopCup", Bowl(0.012f, 0.028f, 0.02f, 0.003f), l.scoop, {0, -0.005f, 0.08f},
            {0, 0, 0});
    GameObject* ball =
        AddPart(e, &o.transform(), "ScoopBall", MakeSphere(0.026f, 8, 14), l.iceCream, {0, 0.012f, 0.08f});
    ball->SetActive(false);
    auto* scoop = o.AddComponent<Scoop>();
    scoop->ScoobBall = ball;
    scoop->rightHandOffset = {0.02f, 0, -0.06f};
    scoop->leftHandOffset = {-0.02f, 0, -0.06f};
    scoop->FallingScoop = engine::Template{"IceCreamBall", [](Engine& en) {
                                               static const MeshPtr sphere = MakeSphere(0.026f, 8, 14);
                                               GameObject* b = en.CreateObject("IceCreamBall");
                                               AddPart(en, &b->transform(), "IceCreamBallLook", sphere, L().iceCream);
                                               b->AddComponent<engine::SphereCollider>()->SetRadius(0.024f);
                                               b->AddComponent<engine::Rigidbody>()->SetMass(0.05f);
                                               b->AddComponent<Ingredient>()->name = "Ice cream";
                                               return b;
                                           }};
    s.scoop = p;
    s.scoopRight = HandTarget(e, body, "ScoopRightHand", {0, 0, 95}, 0.4f);
    s.scoopLeft = HandTarget(e, body, "ScoopLeftHand", {0, 0, -95}, 0.4f);
}

// ----- the pizza

void BuildPizza(Engine& e, Transform* room, KitchenStations& s) {
    const Looks& l = L();
    const float x = kEastFront + 0.3f;
    s.pizzaFront = {{2.45f, 0, -1.15f}, 90.0f};
    GameObject* pizza =
        AddPart(e, room, "Pizza", MakeCylinder(0.17f, 0.17f, 0.015f, 28), l.pizza, {x, kTop + 0.008f, -1.2f});
    Solid(pizza, {0.3f, 0.015f, 0.3f});
    AddPart(e, &pizza->transform(), "PizzaSauce", MakeCylinder(0.15f, 0.15f, 0.004f, 28), l.pizzaSauce, {0, 0.008f, 0});
    s.pizza = pizza;
    GameObject* zone = Trigger(e, room, "PizzaZone", {2.5f, 1.0f, -1.15f}, {1.0f, 2.0f, 1.2f}, kIgnoreRaycast);
    s.pizzaZone = zone->AddComponent<StationZone>();

    Pickable* p = Item(e, room, "Cheese Shaker", {x - 0.05f, kTop, -0.65f}, {0.07f, 0.13f, 0.07f}, {0, 0.065f, 0});
    GameObject& o = p->gameObject();
    AddPart(e, &o.transform(), "ShakerBody", MakeCylinder(0.034f, 0.034f, 0.11f, 16), l.shaker, {0, 0.055f, 0});
    AddPart(e, &o.transform(), "ShakerTop", MakeCylinder(0.036f, 0.02f, 0.025f, 16), Kitchen().steel, {0, 0.12f, 0});
    auto* shaker = o.AddComponent<IngredientToSpread>();
    shaker->delay = 0.25f;
    shaker->obj = engine::Template{"Cheese", [](Engine& en) {
                                       static const MeshPtr shred = engine::MakeCubeMesh({0.024f, 0.008f, 0.008f});
                                       GameObject* c = en.CreateObject("Cheese");
                                       AddPart(en, &c->transform(), "CheeseShred", shred, L().cheese, {},
                                               {0, engine::Random::Range(0.0f, 180.0f), 0});
                                       Solid(c, {0.024f, 0.008f, 0.008f});
                                       c->AddComponent<engine::Rigidbody>()->SetMass(0.005f);
                                       c->AddComponent<Ingredient>()->name = "Cheese";
                                       return c;
                                   }};
    s.shaker = p;

    // The hand points over the pizza, each with a shake that runs while spreading.
    for (bool left : {true, false}) {
        GameObject* point = e.CreateObject(left ? "SpreadLeftHand" : "SpreadRightHand", room);
        const Vec3 at{x - 0.02f, kTop + 0.26f, -1.2f + (left ? -0.03f : 0.03f)};
        point->transform().SetLocalPosition(at);
        auto clip = engine::AnimationClip::Create(left ? "ShakeLeft" : "ShakeRight");
        std::vector<engine::Vec3Key> keys;
        const float r = 0.07f;
        for (int k = 0; k <= 8; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 8.0f;
            keys.push_back(
                {0.15f * static_cast<float>(k), at + Vec3{r * std::cos(a), 0.02f * std::sin(3 * a), r * std::sin(a)}});
        }
        clip->SetPositionCurve("", keys);
        clip->wrapMode = engine::WrapMode::Loop;
        auto* shake = point->AddComponent<engine::Animator>();
        shake->AddState({"Shake", clip, 1.0f, true, 1.0f});
        shake->SetEnabled(false);
        (left ? s.spreadLeft : s.spreadRight) = &point->transform();
    }
}

}  // namespace

KitchenStations BuildKitchenStations(Engine& e, Transform* room, const WalkingPlayer& player) {
    KitchenStations s;
    Transform* body = &player.body->transform();
    BuildMixingCorner(e, room, body, s);
    BuildStove(e, room, s);
    BuildFridge(e, room, s);
    BuildBoard(e, room, body, *player.rig, s);
    BuildDessert(e, room, body, s);
    BuildPizza(e, room, s);
    return s;
}

engine::Template YolkTemplate() {
    return engine::Template{
        "Yolk", [](Engine& e) {
            static const MeshPtr yolk = MakeSphere(0.02f, 8, 14);
            static const MeshPtr white = MakeCylinder(0.035f, 0.03f, 0.006f, 18);
            const Looks& l = L();
            // The yolk falls as a body; what grows is its look.
            GameObject* y = e.CreateObject("Yolk");
            y->AddComponent<engine::SphereCollider>()->SetRadius(0.015f);
            y->AddComponent<engine::Rigidbody>()->SetMass(0.05f);
            y->AddComponent<Ingredient>()->name = "Egg";
            GameObject* look = e.CreateObject("YolkLook", &y->transform());
            AddPart(e, &look->transform(), "YolkBall", yolk, l.yolk, {0, 0.004f, 0}, {}, {1, 0.7f, 1});
            AddPart(e, &look->transform(), "EggWhite", white, l.albumen, {0, -0.006f, 0});
            auto* grow = look->AddComponent<YolkScalling>();
            grow->targetScale = Vec3::one();
            grow->speed = 0.35f;
            return y;
        }};
}

}  // namespace salon::content
