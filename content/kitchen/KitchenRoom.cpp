/*
 * Builds the empty kitchen under one root object: floor, walls, worktops, cupboards, staff table,
 * window, lamps, the main light and a marker for where the player starts. BuildKitchenRoom does
 * the work, using SolidBox for what has to stop things and plain drawn parts for the rest, and
 * returns pointers to the root, the light and the marker. The materials come from Kitchen(), which
 * makes them on its first call and shares them from then on. The room's size here and the worktop
 * edges in the header have to agree, since the worktops are placed from their front edges.
 */
#include "content/kitchen/KitchenRoom.h"

#include <memory>

#include "content/salon/Shapes.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "src/common/Tags.h"

namespace salon::content {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::MaterialPtr;
using engine::Transform;
using engine::Vec3;

namespace {

// Half the inner size, measured from the room's centre. The worktops reach the walls only because
// the header's numbers match: -3.0 - 0.6 = -3.6 in the west, 3.0 + 0.6 = 3.6 in the east and 2.4 +
// 0.6 = 3.0 in the north.
constexpr float kHalfWidth = 3.6f;
constexpr float kHalfDepth = 3.0f;
constexpr float kHeight = 2.8f;

// Draws a checkerboard of cells by cells tiles. The number must be between 1 and 64, or a division
// by zero follows; it should divide 64 and be even, so that tiles are equal and the colours still
// alternate where the texture repeats.
engine::TexturePtr Tiles(Color a, Color b, Color grout, int cells) {
    auto t = std::make_shared<engine::Texture>(64, 64);
    const int cell = 64 / cells;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Only the low edges of a tile get a grout line; the next tile, or the next repeat of
            // the texture, supplies the other two.
            const bool edge = x % cell == 0 || y % cell == 0;
            // With two cells a tile is 32 texels: (40, 5) lies in column 1, row 0, whose sum is
            // odd, so it takes colour b.
            const bool odd = ((x / cell) + (y / cell)) % 2 == 1;
            t->SetPixel(x, y, edge ? grout : (odd ? b : a));
        }
    t->repeat = true;
    t->linearFilter = true;
    return t;
}

// The base colour is white so that the texture's own colours come through untinted.
MaterialPtr Textured(const std::string& name, engine::TexturePtr tex, engine::Vec2 tiling) {
    MaterialPtr m = Paint(name, Color::white());
    m->mainTexture = std::move(tex);
    m->mainTextureScale = tiling;
    return m;
}

KitchenPalette MakePalette() {
    KitchenPalette p;
    // Two tiles to a texture and 12 by 10 repeats make 24 by 20 tiles over 7.2 by 6 units, so each
    // floor tile is 0.3 square. Change the repeats along with the room's size.
    p.floor = Textured("KitchenFloor",
                       Tiles({0.78f, 0.80f, 0.82f, 1}, {0.62f, 0.66f, 0.70f, 1}, {0.5f, 0.5f, 0.52f, 1}, 2), {12, 10});
    p.tiles = Textured("SplashTiles",
                       Tiles({0.93f, 0.96f, 0.96f, 1}, {0.86f, 0.93f, 0.93f, 1}, {0.7f, 0.75f, 0.75f, 1}, 4), {10, 1});
    p.wall = Paint("KitchenWall", {0.96f, 0.91f, 0.78f, 1});
    p.worktop = Paint("Worktop", {0.35f, 0.30f, 0.28f, 1});
    p.cabinet = Paint("Cabinet", {0.42f, 0.62f, 0.58f, 1});
    p.handle = Paint("Handle", {0.85f, 0.85f, 0.88f, 1});
    p.steel = Paint("Steel", {0.80f, 0.82f, 0.85f, 1});
    p.darkSteel = Paint("DarkSteel", {0.22f, 0.23f, 0.25f, 1});
    p.wood = Paint("BoardWood", {0.80f, 0.62f, 0.40f, 1});
    p.glass = Paint("Glass", {0.75f, 0.9f, 0.95f, 0.35f}, engine::ShadingKind::Transparent);
    // The sky and the lamp bulbs are unlit, so they stay bright whatever the light in the room
    // does.
    p.window = Paint("KitchenSky", {0.66f, 0.84f, 0.98f, 1}, engine::ShadingKind::Unlit);
    p.lampGlow = Paint("KitchenLamp", {1.0f, 0.97f, 0.86f, 1}, engine::ShadingKind::Unlit);
    p.chrome = Paint("KitchenChrome", {0.9f, 0.92f, 0.95f, 1});
    p.white = Paint("KitchenWhite", {0.97f, 0.97f, 0.96f, 1});
    p.plastic = Paint("KitchenPlastic", {0.15f, 0.15f, 0.17f, 1});
    return p;
}

// Only x and z of centre and size are used; the heights come from kWorktopHeight, which is why
// callers pass 0 for y.
void Worktop(Engine& e, Transform* root, const KitchenPalette& p, const std::string& name, Vec3 centre, Vec3 size) {
    // The cabinet below, a top that things can be put down on, and a
    // tiled splash-back on the wall behind.
    SolidBox(e, root, name + "Cabinet", p.cabinet, {centre.x, (kWorktopHeight - 0.04f) / 2, centre.z},
             {size.x - 0.04f, kWorktopHeight - 0.04f, size.z - 0.04f});
    // The cabinet ends at 0.86 and this slab fills 0.86 to 0.90, so its upper face is exactly at
    // kWorktopHeight. It is 0.04 wider than the cabinet and overhangs by 0.02 on each side.
    GameObject* top = SolidBox(e, root, name + "Top", p.worktop, {centre.x, kWorktopHeight - 0.02f, centre.z},
                               {size.x, 0.04f, size.z});
    // Only the slab is tagged, so the cabinet's sides do not count as a place to put things down.
    top->SetTag(Tags::Dropable);
}

}  // namespace

const KitchenPalette& Kitchen() {
    static const KitchenPalette p = MakePalette();
    return p;
}

GameObject* SolidBox(Engine& e, Transform* parent, const std::string& name, const MaterialPtr& m, const Vec3& at,
                     const Vec3& size) {
    // The size goes into the object's scale, and the unit collider is scaled with it. Giving the
    // collider the size as well would apply it twice: 0.1 would become 0.01. Children put under
    // such a box are stretched too.
    GameObject* o = AddPart(e, parent, name, UnitCube(), m, at, {}, size);
    o->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    return o;
}

KitchenRoom BuildKitchenRoom(Engine& e) {
    // Has to come before the worktops and the table, which are given a tag.
    Tags::Register();
    const KitchenPalette& p = Kitchen();
    KitchenRoom room;
    room.root = e.CreateObject("Kitchen");
    Transform* root = &room.root->transform();

    // Floor and walls are 0.1 thick and set 0.05 outwards, so their inner faces lie exactly at y =
    // 0 and at the room's half sizes.
    SolidBox(e, root, "Floor", p.floor, {0, -0.05f, 0}, {2 * kHalfWidth, 0.1f, 2 * kHalfDepth});
    AddPart(e, root, "Ceiling", UnitCube(), p.white, {0, kHeight + 0.05f, 0}, {},
            {2 * kHalfWidth, 0.1f, 2 * kHalfDepth});
    SolidBox(e, root, "WallNorth", p.wall, {0, kHeight / 2, kHalfDepth + 0.05f}, {2 * kHalfWidth, kHeight, 0.1f});
    SolidBox(e, root, "WallSouth", p.wall, {0, kHeight / 2, -kHalfDepth - 0.05f}, {2 * kHalfWidth, kHeight, 0.1f});
    SolidBox(e, root, "WallWest", p.wall, {-kHalfWidth - 0.05f, kHeight / 2, 0}, {0.1f, kHeight, 2 * kHalfDepth});
    SolidBox(e, root, "WallEast", p.wall, {kHalfWidth + 0.05f, kHeight / 2, 0}, {0.1f, kHeight, 2 * kHalfDepth});

    // The worktops: west, north (up to the fridge) and east.
    const float d = kWorktopDepth;
    Worktop(e, root, p, "West", {kWestFront - d / 2, 0, 0}, {d, 0, 3.4f});
    Worktop(e, root, p, "North", {-0.3f, 0, kNorthFront + d / 2}, {4.2f, 0, d});
    Worktop(e, root, p, "East", {kEastFront + d / 2, 0, -0.2f}, {d, 0, 3.2f});
    // The splash-backs run from 0.9 to 1.5, starting at the worktop's height. They and the
    // cupboards are drawn only and stop nothing.
    AddPart(e, root, "SplashNorth", UnitCube(), p.tiles, {-0.3f, 1.2f, kHalfDepth - 0.01f}, {}, {4.2f, 0.6f, 0.02f});
    AddPart(e, root, "SplashWest", UnitCube(), p.tiles, {-kHalfWidth + 0.01f, 1.2f, 0}, {}, {0.02f, 0.6f, 3.4f});
    AddPart(e, root, "SplashEast", UnitCube(), p.tiles, {kHalfWidth - 0.01f, 1.2f, -0.2f}, {}, {0.02f, 0.6f, 3.2f});

    // Wall cupboards over the north worktop.
    for (float x : {-1.8f, -0.6f}) {
        AddPart(e, root, "WallCupboard", UnitCube(), p.cabinet, {x, 1.95f, kHalfDepth - 0.18f}, {},
                {1.1f, 0.6f, 0.34f});
        AddPart(e, root, "WallCupboardHandle", UnitCube(), p.handle, {x + 0.4f, 1.72f, kHalfDepth - 0.36f}, {},
                {0.12f, 0.02f, 0.02f});
    }

    // The staff table in the middle of the room, with two stools.
    GameObject* table = e.CreateObject("StaffTable", root);
    // The table's parent is moved but not scaled, so its parts can be placed relative to it
    // without being stretched.
    table->transform().SetLocalPosition({0.2f, 0, -1.9f});
    Transform* t = &table->transform();
    SolidBox(e, t, "TableTop", p.wood, {0, 0.74f, 0}, {1.3f, 0.05f, 0.8f})->SetTag(Tags::Dropable);
    for (float sx : {-0.58f, 0.58f})
        for (float sz : {-0.33f, 0.33f})
            AddPart(e, t, "TableLeg", MakeCylinder(0.025f, 0.025f, 0.72f, 8), p.darkSteel, {sx, 0.36f, sz});
    for (float sx : {-0.45f, 0.45f}) {
        GameObject* stool =
            AddPart(e, t, "Stool", MakeCylinder(0.18f, 0.18f, 0.05f, 16), p.cabinet, {sx, 0.47f, -0.65f});
        auto* seat = stool->AddComponent<engine::BoxCollider>();
        // The seat is at 0.47, so this box, 0.5 high and centred 0.22 lower, reaches from the
        // floor to 0.5 and covers the leg, which has no collider.
        seat->SetSize({0.36f, 0.5f, 0.36f});
        seat->SetCenter({0, -0.22f, 0});
        AddPart(e, t, "StoolLeg", MakeCylinder(0.03f, 0.04f, 0.45f, 8), p.darkSteel, {sx, 0.22f, -0.65f});
    }

    // A window over the west worktop and two lamps.
    AddPart(e, root, "Window", UnitCube(), p.window, {-kHalfWidth + 0.02f, 1.9f, 0}, {}, {0.02f, 0.8f, 1.4f});
    for (float dz : {-0.72f, 0.72f})
        AddPart(e, root, "WindowFrame", UnitCube(), p.white, {-kHalfWidth + 0.04f, 1.9f, dz}, {}, {0.05f, 0.9f, 0.06f});
    for (float dy : {-0.43f, 0.43f})
        AddPart(e, root, "WindowFrame", UnitCube(), p.white, {-kHalfWidth + 0.04f, 1.9f + dy, 0}, {},
                {0.05f, 0.06f, 1.5f});
    for (float x : {-1.2f, 1.4f}) {
        AddPart(e, root, "LampShade", MakeLathe({{0.04f, 0.12f}, {0.2f, 0.0f}, {0.21f, -0.01f}}, 20), p.white,
                {x, kHeight - 0.35f, 0.2f});
        AddPart(e, root, "LampBulb", MakeSphere(0.06f, 6, 10), p.lampGlow, {x, kHeight - 0.38f, 0.2f});
    }

    room.sun = e.CreateObject("KitchenLight", root);
    room.sun->transform().SetLocalEulerAngles({55, 35, 0});
    auto* light = room.sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->color = {1.0f, 0.97f, 0.9f, 1};
    // The ambient light belongs to the render world, so it is skipped when the engine has none.
    if (auto* world = engine::RenderWorld::Of(e)) world->ambientLight = {0.55f, 0.54f, 0.52f, 1};

    GameObject* start = e.CreateObject("PlayerStart", root);
    // On the floor, in the open space between the table, whose near edge is at z = -1.5, and the
    // north worktop.
    start->transform().SetLocalPosition({0, 0, -0.6f});
    room.playerStart = &start->transform();
    return room;
}

}  // namespace salon::content
