/*
 * Makes the kitchen's shared materials, the two textures drawn for them, small meshes, and the
 * objects with colliders, tweens and particles that stations are put together from. L() keeps the
 * materials: its first call runs MakeLooks, which draws the stream and lump textures on the way,
 * and later calls hand back the same set. The object helpers build on one another, as DishWalls
 * and Item take their solid boxes from Solid. Apart from those materials and textures nothing is
 * kept between calls, so the helpers can be called in any order.
 */
#include "content/kitchen/KitchenParts.h"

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

namespace salon::content::stations {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::MaterialPtr;
using engine::MeshPtr;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

// ----- the looks of the food and the things


// The scrolling stream: the lower half of the texture is clear and the
// upper half milky with running streaks, so sliding it along the stream
// makes the stream reach down and its tail leave.
engine::TexturePtr StreamTexture() {
    static const engine::TexturePtr tex = [] {
        auto t = std::make_shared<engine::Texture>(64, 16, Color::clear());
        t->name = "MilkStream";
        for (int y = 0; y < 16; ++y)
            for (int x = 32; x < 64; ++x) {
                // The integer division makes bands three texels wide, and one band in three is a
                // streak: in row 0, x from 36 to 38 gives 12, and 12 % 3 = 0, while 39 to 44 stays
                // plain. Adding y * 2 shifts the pattern two texels a row, so the streaks slant.
                const bool streak = ((x + y * 2) / 3) % 3 == 0;
                t->SetPixel(x, y, streak ? Color{0.92f, 0.92f, 0.9f, 1.0f} : Color{1, 1, 1, 0.92f});
            }
        // Sliding the texture takes its coordinates past 1, so it has to wrap round instead of
        // stopping at its edge.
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
                // The sum lies between -2 and 2, and the two cut-offs split it into three levels:
                // a solid yellow lump, a paler and slightly see-through surround, and texels left
                // clear. At (3, 0) it is about 0.86 + 0.87 = 1.73, a lump; at (0, 0) it is 0, the
                // pale level.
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
    // The strip's u from 0 to 1 then covers half the texture. With no offset that is the clear
    // half and no stream is seen; an offset of 0.25 fills the upper half of the strip with milk,
    // and 0.5 fills all of it.
    l.milkStream->mainTextureScale = {0.5f, 1.0f};
    // Each blade of the strip is a single flat quad, so it would vanish from behind if only one
    // side were drawn.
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
    // The two cap names do not tell the colour: capRed is near-white and capYellow a dark grey.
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
    // Cloned after the texture and tiling are set, so the copy starts with the same look. Being a
    // material of its own, its colour can change without changing what is drawn with the plain
    // batter.
    l.batterFading = l.batter->Clone();
    l.batterFading->name = "BatterFading";
    l.batterFading->SetColor("_Color", {1, 1, 1, 1});
    l.cutlery = Paint("Cutlery", {0.82f, 0.84f, 0.86f, 1});
    return l;
}

}  // namespace

// Callers share the same material objects, so a colour or texture changed through one of them
// shows on every part drawn with it; clone a material before changing it for one object.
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
    // Each pass adds one upright quad, the first facing z and the second x. Both hang from y = 0
    // down to -length, so the object's origin is the mouth of the stream.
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
        // The four corners were added in order round the quad, so these two triangles fill it. The
        // base moves the second quad on to its own corners: 4, 5, 6 and 4, 6, 7.
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->SetTriangles(std::move(tris));
    return m;
}

// An open cup or bowl turned about y: `rim` at `height`, `floor` at the bottom.
MeshPtr Bowl(float floor, float rim, float height, float wall) {
    // The outline starts on the axis, climbs the outside, crosses the rim and comes down the
    // inside back to the axis, so the wall has real thickness. Floor and rim are radii, and wall
    // must be smaller than both and than the height. With floor 0.05 and wall 0.008 the inner
    // floor has radius 0.042 and lies at y = 0.008.
    return MakeLathe(
        {{0.0f, 0.0f}, {floor, 0.0f}, {rim, height}, {rim - wall, height}, {floor - wall, wall}, {0.0f, wall}}, 28,
        true);
}

// Adds a further box on each call and leaves earlier colliders alone, so one object can be given
// several.
void Solid(GameObject* o, Vec3 size, Vec3 centre) {
    auto* c = o->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetCenter(centre);
}

GameObject* Trigger(Engine& e, Transform* parent, const std::string& name, Vec3 at, Vec3 size, int layer) {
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
    // An octagon whose sides stand at distance radius from the centre has sides of 2 * radius *
    // tan(22.5 degrees). The extra 0.01 makes neighbouring walls overlap, so no gap opens at the
    // corners: a radius of 0.14 gives 0.116 + 0.01 = 0.126.
    const float side = 2.0f * radius * std::tan(3.14159265f / 8.0f) + 0.01f;
    for (int k = 0; k < 8; ++k) {
        GameObject* wall = dish->engine().CreateObject("DishWall", &dish->transform());
        const float a = 45.0f * static_cast<float>(k);
        // The wall object stays at the dish's centre and only turns; its box sits out at z =
        // radius, so the turn carries it round to its side. As children of the dish the walls move
        // with it.
        wall->transform().SetLocalEulerAngles({0, a, 0});
        Solid(wall, {side, height, 0.012f}, {0, height / 2, radius});
    }
}

// Something the hands can take: a trigger the hand touches, and a solid box
// it lies and falls with.
Pickable* Item(Engine& e, Transform* parent, const std::string& name, Vec3 at, Vec3 size, Vec3 centre, float yaw) {
    GameObject* o = e.CreateObject(name, parent);
    o->SetTag(Tags::Pickable);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalEulerAngles({0, yaw, 0});
    auto* trigger = o->AddComponent<engine::BoxCollider>();
    // The trigger is 0.015 larger than the solid box on each side, so a hand meets it before it is
    // stopped by the box. A size of 0.1 gives a trigger of 0.13.
    trigger->SetSize(size + Vec3{0.03f, 0.03f, 0.03f});
    trigger->SetCenter(centre);
    trigger->SetIsTrigger(true);
    Solid(o, size, centre);
    return o->AddComponent<Pickable>();
}

// A hand target of an action, hanging from the player's body, with the
// rotation tween that tilts the hand there.
Transform* HandTarget(Engine& e, Transform* body, const std::string& name, Vec3 tilt, float seconds) {
    // No position is set, so the target sits at the body's origin until the caller places it.
    GameObject* t = e.CreateObject(name, body);
    auto* tw = t->AddComponent<engine::TweenRotation>();
    tw->from = {0, 0, 0};
    tw->to = tilt;
    tw->duration = seconds;
    tw->method = engine::Tween::Method::EaseInOut;
    tw->ignoreTimeScale = false;
    // Left off, so the hand does not tilt as soon as the scene starts; whoever uses the target has
    // to enable the tween.
    tw->SetEnabled(false);
    return &t->transform();
}

engine::ParticleSystem* Drops(GameObject* o, Color color, float speed, float size, float rate, float gravity) {
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->startColor = color;
    ps->startSpeed = speed;
    ps->startSize = size;
    // With half a second of life, about rate / 2 drops are in the air at once, so the limit of 200
    // below only cuts in above 400 drops a second.
    ps->startLifetime = 0.5f;
    ps->emissionRate = rate;
    ps->gravityModifier = gravity;
    ps->shapeAngle = 6.0f;
    // Drops that have left keep falling where they are instead of swinging along when the object
    // they came from is moved.
    ps->worldSpace = true;
    ps->maxParticles = 200;
    return ps;
}

}  // namespace salon::content::stations
