/*
 * Assembles the salon from simple meshes, one builder function per group of furniture, and hands
 * back raw pointers to the pieces other code needs. BuildSalonRoom drives it: it clamps the chair
 * count, makes one palette and runs the builders under a single root object, passing its SalonRoom
 * to those that have pointers to fill in. ChairX places both the chairs and the things on the
 * counter, so the two stay lined up. The four tools are the exception to the single root: they
 * copy their world pose from slots on the trolley, so the trolley has to be in its final place
 * first.
 */
#include "content/salon/SalonRoom.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/salon/Shapes.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MirrorScript.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"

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

// ----- textures, made once per run: they are pure functions of nothing

engine::TexturePtr CheckerTexture() {
    // Classic barbershop tiles: cream and charcoal, with a thin grout line.
    static const engine::TexturePtr tex = [] {
        // The lambda runs on the first call only, and later calls hand out the same shared
        // texture, so a change made through one material would show in all that use it.
        auto t = std::make_shared<engine::Texture>(64, 64);
        t->name = "FloorTiles";
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Two tiles fit each way, and an odd sum of tile indices is dark. Pixel (40, 10)
                // gives 1 + 0, so it is dark; (40, 40) gives 1 + 1, so it is cream.
                const bool dark = ((x / 32) + (y / 32)) % 2 == 1;
                // Grout is drawn on the low edge of each tile only. The far edge gets its line
                // from the next tile, or from the next repeat of the texture.
                const bool grout = (x % 32) == 0 || (y % 32) == 0;
                Color c = dark ? Color{0.16f, 0.16f, 0.18f, 1} : Color{0.93f, 0.90f, 0.84f, 1};
                if (grout) c = Color{0.55f, 0.53f, 0.50f, 1};
                t->SetPixel(x, y, c);
            }
        // The floor tiles this texture 18 by 15 times, so coordinates run past 1 and must wrap.
        t->repeat = true;
        t->linearFilter = true;
        return t;
    }();
    return tex;
}

engine::TexturePtr StripeTexture() {
    // Soft vertical wallpaper stripes.
    static const engine::TexturePtr tex = [] {
        auto t = std::make_shared<engine::Texture>(32, 8);
        t->name = "Wallpaper";
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 32; ++x) {
                // Bands are 8 pixels wide, so 32 pixels hold two full light and dark pairs and the
                // pattern joins up with itself when it repeats.
                const bool band = (x / 8) % 2 == 0;
                t->SetPixel(x, y, band ? Color{0.98f, 0.88f, 0.86f, 1} : Color{0.95f, 0.82f, 0.80f, 1});
            }
        t->repeat = true;
        return t;
    }();
    return tex;
}

engine::TexturePtr PoleTexture() {
    // The red, white and blue spiral of a barber's pole.
    static const engine::TexturePtr tex = [] {
        auto t = std::make_shared<engine::Texture>(32, 32);
        t->name = "BarberPole";
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // The sum x + y is constant along a diagonal, which is what slants the bands. Each
                // band covers 6 steps and the cycle is red, white, blue, white: a sum of 13 gives
                // 13 / 6 = 2, which is blue.
                const int band = ((x + y) / 6) % 4;
                const Color c = band == 0   ? Color{0.85f, 0.1f, 0.12f, 1}
                                : band == 2 ? Color{0.12f, 0.25f, 0.75f, 1}
                                            : Color{0.97f, 0.97f, 0.97f, 1};
                t->SetPixel(x, y, c);
            }
        t->repeat = true;
        return t;
    }();
    return tex;
}

// Unlike the textures above, this one depends on its argument, so each call makes a new texture.
// The style picks an entry from the hair table by remainder, so it must not be negative.
engine::TexturePtr PosterTexture(int style) {
    // A framed print of a hairstyle: a head in profile with a coloured cut.
    auto t = std::make_shared<engine::Texture>(48, 64);
    t->name = "Poster" + std::to_string(style);
    const Color paper{0.96f, 0.94f, 0.9f, 1};
    const Color hair[3] = {{0.25f, 0.14f, 0.07f, 1}, {0.85f, 0.65f, 0.25f, 1}, {0.12f, 0.12f, 0.14f, 1}};
    const Color skin{0.93f, 0.75f, 0.62f, 1};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 48; ++x) {
            // Later tests overwrite earlier ones, so their order is the layering: paper, skin,
            // hair, shoulders, then the dark border over everything.
            Color c = paper;
            const float dx = static_cast<float>(x) - 24.0f, dy = static_cast<float>(y) - 28.0f;
            // This is the ellipse equation with half-axes of 10 and 13 pixels around (24, 28);
            // values below 1 are inside the head.
            const float head = dx * dx / 100.0f + dy * dy / 169.0f;
            if (head < 1.0f) c = skin;
            // The haircut: a cap over the head whose height depends on the style.
            const float top = 34.0f - static_cast<float>(style) * 3.0f;
            // The limit of 1.25 makes the hair reach a little outside the skin, by a factor of
            // about 1.12. Row 0 is the bottom of the picture, so a lower top value means longer
            // hair: styles 0, 1 and 2 start above rows 34, 31 and 28.
            if (head < 1.25f && static_cast<float>(y) > top) c = hair[style % 3];
            if (y < 12 && std::abs(dx) < 14) c = Color{0.30f, 0.45f, 0.60f, 1};  // shoulders
            if (x < 2 || y < 2 || x > 45 || y > 61) c = Color{0.1f, 0.1f, 0.1f, 1};
            t->SetPixel(x, y, c);
        }
    return t;
}

// Tiling is the number of texture repeats across the mesh's own texture coordinates, not a size in
// room units, so it has to be chosen again if the surface changes size.
MaterialPtr Textured(std::string name, const engine::TexturePtr& tex, Vec2 tiling, Color tint = Color::white()) {
    auto m = Paint(std::move(name), tint);
    m->mainTexture = tex;
    m->mainTextureScale = tiling;
    return m;
}

// ----- the palette of the room

struct Palette {
    MaterialPtr floor, wall, wainscot, skirting, ceiling, wood, darkWood, chrome, steel, leather, leatherDark,
        blackPlastic, cream, glass, plant, pot, lampShade, lampGlow, counterTop, bottleA, bottleB, bottleC, apron,
        towel, sofa, brass, window, pole, redPlastic, foam;
};

// Several paints serve more than one piece: the blue and pink bottle paints also colour the
// magazines, the window sky is also the door glass, and the lamp glow is used for the bulbs and
// the wall lamps. Changing one here changes all of them.
Palette MakePalette() {
    Palette p;
    // The 18 by 15 repeats keep the ratio of the 12 by 10 floor, so the tiles stay square. If the
    // room's proportions change, these numbers must follow.
    p.floor = Textured("Floor", CheckerTexture(), {18, 15});
    p.wall = Textured("Wall", StripeTexture(), {24, 1});
    p.wainscot = Paint("Wainscot", {0.20f, 0.36f, 0.34f, 1});
    p.skirting = Paint("Skirting", {0.95f, 0.93f, 0.88f, 1});
    p.ceiling = Paint("Ceiling", {0.90f, 0.89f, 0.86f, 1}, engine::ShadingKind::Unlit);
    p.wood = Paint("Wood", {0.62f, 0.42f, 0.25f, 1});
    p.darkWood = Paint("DarkWood", {0.32f, 0.20f, 0.12f, 1});
    p.chrome = Paint("Chrome", {0.86f, 0.88f, 0.92f, 1});
    p.steel = Paint("Silver", {0.78f, 0.80f, 0.84f, 1});
    p.leather = Paint("Leather", {0.62f, 0.10f, 0.12f, 1});
    p.leatherDark = Paint("LeatherDark", {0.14f, 0.12f, 0.12f, 1});
    p.blackPlastic = Paint("BlackPlastic", {0.08f, 0.08f, 0.09f, 1});
    p.cream = Paint("Cream", {0.97f, 0.94f, 0.86f, 1});
    p.glass = Paint("Glass", {0.75f, 0.9f, 0.95f, 0.35f}, engine::ShadingKind::Transparent);
    p.plant = Paint("Leaves", {0.20f, 0.52f, 0.25f, 1});
    p.pot = Paint("Pot", {0.80f, 0.45f, 0.30f, 1});
    p.lampShade = Paint("LampShade", {0.98f, 0.86f, 0.55f, 1});
    p.lampGlow = Paint("LampGlow", {1.0f, 0.96f, 0.82f, 1}, engine::ShadingKind::Unlit);
    p.counterTop = Paint("CounterTop", {0.92f, 0.92f, 0.90f, 1});
    p.bottleA = Paint("BottleBlue", {0.25f, 0.55f, 0.85f, 1});
    p.bottleB = Paint("BottlePink", {0.92f, 0.45f, 0.62f, 1});
    p.bottleC = Paint("BottleAmber", {0.90f, 0.62f, 0.18f, 1});
    p.apron = Paint("Apron", {0.18f, 0.42f, 0.72f, 1});
    p.towel = Paint("Towel", {0.98f, 0.98f, 0.96f, 1});
    p.sofa = Paint("Sofa", {0.30f, 0.55f, 0.55f, 1});
    p.brass = Paint("Brass", {0.85f, 0.68f, 0.30f, 1});
    p.window = Paint("Sky", {0.62f, 0.82f, 0.98f, 1}, engine::ShadingKind::Unlit);
    p.pole = Textured("Pole", PoleTexture(), {1, 2});
    // Textured has no shading argument, so the shading is set on the finished material.
    p.pole->shading = engine::ShadingKind::Unlit;
    p.redPlastic = Paint("RedPlastic", {0.80f, 0.12f, 0.15f, 1});
    p.foam = Paint("Foam", {0.98f, 0.98f, 1.0f, 1});
    return p;
}

// ----- pieces

GameObject* Box(Engine& e, Transform* parent, std::string name, const MaterialPtr& m, Vec3 pos, Vec3 size,
                Vec3 euler = {}) {
    // The size becomes the scale of a unit cube. Mind the argument order: Box takes size before
    // rotation, while AddPart takes rotation before scale. Anything parented to a box would
    // inherit its stretched scale, so grouped furniture hangs from plain unscaled objects instead.
    return AddPart(e, parent, std::move(name), UnitCube(), m, pos, euler, size);
}

// Size and centre are in the object's own space. A part made by Box already carries its size as
// scale and takes {1, 1, 1}, while an unscaled furniture root takes real room units.
void AddCollider(GameObject* o, Vec3 size, Vec3 centre = {}) {
    auto* c = o->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetCenter(centre);
}

void BuildShell(Engine& e, Transform* root, const Palette& p) {
    const float w = kRoomWidth, d = kRoomDepth, h = kRoomHeight;
    // Half of the 0.1 thickness is below the centre and half above, so the walking surface lands
    // exactly at y = 0, the height that furniture is measured from.
    GameObject* floor = Box(e, root, "Floor", p.floor, {0, -0.05f, 0}, {w, 0.1f, d});
    AddCollider(floor, {1, 1, 1});
    Box(e, root, "Ceiling", p.ceiling, {0, h + 0.05f, 0}, {w, 0.1f, d});
    struct Wall {
        const char* name;
        Vec3 pos, size;
    };
    // Each wall centre lies half a thickness outside the room, which leaves the inner faces
    // exactly at the room's width and depth. The mirror wall spans z from 5.0 to 5.1.
    const Wall walls[4] = {{"WallMirror", {0, h / 2, d / 2 + 0.05f}, {w, h, 0.1f}},
                           {"WallEntrance", {0, h / 2, -d / 2 - 0.05f}, {w, h, 0.1f}},
                           {"WallLeft", {-w / 2 - 0.05f, h / 2, 0}, {0.1f, h, d}},
                           {"WallRight", {w / 2 + 0.05f, h / 2, 0}, {0.1f, h, d}}};
    for (const Wall& wl : walls) {
        GameObject* o = Box(e, root, wl.name, p.wall, wl.pos, wl.size);
        AddCollider(o, {1, 1, 1});
        // The lower third is panelled, with a rail on top and a skirting board.
        const bool alongX = wl.size.x > wl.size.z;
        // The inward direction is read from the side of the origin the wall is on, so one strip
        // function serves all four walls.
        const Vec3 inward = alongX ? Vec3{0, 0, wl.pos.z > 0 ? -1.0f : 1.0f} : Vec3{wl.pos.x > 0 ? -1.0f : 1.0f, 0, 0};
        // The height is dropped because the wall's own position is its centre, while strips are
        // measured up from the floor.
        const Vec3 base{wl.pos.x, 0, wl.pos.z};
        const Vec3 span = alongX ? Vec3{w, 0, 0} : Vec3{0, 0, d};
        // Moving 0.05 inward from the wall's centre reaches its inner face, and another half depth
        // puts the strip's back flush against it. On the mirror wall a strip 0.03 deep is centred
        // at 5.05 - 0.065 = 4.985 and spans 4.97 to 5.0.
        auto strip = [&](const char* n, const MaterialPtr& m, float y, float height, float depth) {
            Vec3 size = span + Vec3{0, height, 0} + (alongX ? Vec3{0, 0, depth} : Vec3{depth, 0, 0});
            Box(e, root, std::string(wl.name) + n, m, base + inward * (0.05f + depth / 2) + Vec3{0, y, 0}, size);
        };
        // The panel covers heights 0 to 1.0 and the rail 0.99 to 1.05, so the rail hides the
        // panel's top edge. Rail and skirting are 0.05 deep against the panel's 0.03, so they
        // stand out from it instead of sharing a face.
        strip("Panel", p.wainscot, 0.5f, 1.0f, 0.03f);
        strip("Rail", p.skirting, 1.02f, 0.06f, 0.05f);
        strip("Skirting", p.skirting, 0.06f, 0.12f, 0.05f);
    }
    // Windows on the entrance wall either side of the door, and the door.
    for (float x : {-3.8f, 3.8f}) {
        // No opening is cut in the wall: the sky is a thin box just in front of it, and the wall's
        // collider behind does the blocking. The sky spans heights 1.1 to 2.4, above the rail that
        // runs along this wall.
        Box(e, root, "WindowSky", p.window, {x, 1.75f, -d / 2 + 0.02f}, {2.2f, 1.3f, 0.02f});
        Box(e, root, "WindowFrameTop", p.skirting, {x, 2.42f, -d / 2 + 0.05f}, {2.35f, 0.08f, 0.08f});
        Box(e, root, "WindowFrameBottom", p.skirting, {x, 1.08f, -d / 2 + 0.05f}, {2.35f, 0.08f, 0.12f});
        Box(e, root, "WindowFrameMid", p.skirting, {x, 1.75f, -d / 2 + 0.05f}, {0.06f, 1.3f, 0.06f});
        for (float s : {-1.0f, 1.0f})
            Box(e, root, "WindowFrameSide", p.skirting, {x + s * 1.14f, 1.75f, -d / 2 + 0.05f}, {0.08f, 1.4f, 0.08f});
    }
    // The door's front is 0.07 from the wall, beyond the 0.05 of rail and skirting, so those run
    // on behind it unseen. The glass begins exactly at that front face.
    Box(e, root, "Door", p.darkWood, {0, 1.05f, -d / 2 + 0.04f}, {1.2f, 2.1f, 0.06f});
    Box(e, root, "DoorGlass", p.window, {0, 1.45f, -d / 2 + 0.075f}, {0.8f, 0.9f, 0.01f});
    AddPart(e, root, "DoorHandle", MakeSphere(0.05f, 6, 10), p.brass, {0.45f, 1.0f, -d / 2 + 0.11f});
    // A barber's pole beside the door.
    GameObject* pole =
        AddPart(e, root, "BarberPole", MakeCylinder(0.09f, 0.09f, 0.8f, 20), p.pole, {1.05f, 1.7f, -d / 2 + 0.16f});
    // The end balls are siblings of the pole, not children, so their positions are room
    // coordinates. The pole spans heights 1.3 to 2.1 and each ball is centred 0.04 past an end, so
    // moving the pole means changing all three positions.
    AddPart(e, pole->transform().parent(), "BarberPoleTop", MakeSphere(0.11f, 8, 14), p.chrome,
            {1.05f, 2.14f, -d / 2 + 0.16f});
    AddPart(e, pole->transform().parent(), "BarberPoleBottom", MakeSphere(0.11f, 8, 14), p.chrome,
            {1.05f, 1.26f, -d / 2 + 0.16f});
}

// These lamps are shapes only. No light component is added to them, and the bulbs look bright
// because their material is unlit; the room's lighting is set up at the end of BuildSalonRoom.
void BuildCeilingLights(Engine& e, Transform* root, const Palette& p) {
    // Pendant lamps over the stations and the middle of the room.
    const MeshPtr shade = MakeLathe({{0.05f, 0.25f}, {0.12f, 0.2f}, {0.3f, 0.0f}, {0.31f, -0.02f}}, 24, true);
    shade->name = "LampShade";
    // The meshes are made once before the loops and shared by the six lamps.
    const MeshPtr bulb = MakeSphere(0.09f, 8, 12);
    const MeshPtr cord = MakeCylinder(0.008f, 0.008f, 1.0f, 6);
    for (float x : {-3.6f, 0.0f, 3.6f})
        for (float z : {2.6f, -1.4f}) {
            GameObject* lamp = e.CreateObject("PendantLamp", root);
            lamp->transform().SetLocalPosition({x, kRoomHeight - 0.75f, z});
            // The cord mesh is 1 unit long, so a y scale of 0.5 makes it half a unit. It ends 0.8
            // above the lamp, at height 2.45 + 0.8 = 3.25, inside the ceiling slab, so no gap
            // shows at the top.
            AddPart(e, &lamp->transform(), "Cord", cord, p.blackPlastic, {0, 0.55f, 0}, {}, {1, 0.5f, 1});
            AddPart(e, &lamp->transform(), "Shade", shade, p.lampShade);
            AddPart(e, &lamp->transform(), "Bulb", bulb, p.lampGlow, {0, 0.02f, 0});
        }
}

void BuildCounterAndMirror(Engine& e, Transform* root, const Palette& p, SalonRoom& room, int chairCount) {
    const float z = kRoomDepth / 2 - 0.3f;
    // The counter grows by 2.8 per chair, the same spacing ChairX uses, and is never shorter than
    // 5. One chair gives 5.0, two give 6.4 and three give 9.2. The mirror's width follows from
    // this value as well.
    const float span = std::max(5.0f, 2.8f * static_cast<float>(chairCount) + 0.8f);
    GameObject* counter = e.CreateObject("StylingCounter", root);
    counter->transform().SetLocalPosition({0, 0, z});
    AddPart(e, &counter->transform(), "Cabinet", MakeRoundedBox({span, 0.8f, 0.5f}, 0.06f), p.wood, {0, 0.4f, 0});
    AddPart(e, &counter->transform(), "Top", MakeRoundedBox({span + 0.1f, 0.05f, 0.56f}, 0.06f), p.counterTop,
            {0, 0.825f, -0.02f});
    // The counter object is unscaled, so this one box in real units stands for cabinet and top
    // together. The drawers and the things on the counter get no collider of their own.
    AddCollider(counter, {span, 0.9f, 0.6f}, {0, 0.45f, 0});
    // Drawers, and on top the bottles and folded towels of each station.
    const MeshPtr bottle =
        MakeLathe({{0.0f, 0.0f}, {0.05f, 0.0f}, {0.05f, 0.16f}, {0.02f, 0.2f}, {0.02f, 0.24f}, {0.0f, 0.24f}}, 14);
    const MeshPtr pump = MakeCylinder(0.008f, 0.008f, 0.06f, 6);
    for (int i = 0; i < chairCount; ++i) {
        // ChairX gives a room coordinate, which is used here as a position local to the counter.
        // That works because the counter sits at x = 0; shifting it would pull the bottles away
        // from their chairs.
        const float x = ChairX(i, chairCount);
        for (float dx : {-0.45f, 0.45f})
            Box(e, &counter->transform(), "Drawer", p.darkWood, {x + dx, 0.55f, -0.255f}, {0.7f, 0.28f, 0.02f});
        const MaterialPtr colours[3] = {p.bottleA, p.bottleB, p.bottleC};
        for (int k = 0; k < 3; ++k) {
            const float bx = x + 0.6f + 0.13f * static_cast<float>(k);
            // Adding the station index rotates the colours: station 0 runs blue, pink, amber and
            // station 1 pink, amber, blue. The height scale leaves the middle bottle at full size
            // and shortens the outer two to 0.8.
            AddPart(e, &counter->transform(), "Bottle", bottle, colours[(k + i) % 3], {bx, 0.85f, 0.05f}, {},
                    Vec3{1, 0.8f + 0.2f * static_cast<float>(k % 2), 1});
            AddPart(e, &counter->transform(), "Pump", pump, p.blackPlastic, {bx, 1.1f, 0.05f});
        }
        // The step of 0.06 equals a towel's thickness, so the second lies directly on the first,
        // which rests on the counter top at 0.85.
        for (int k = 0; k < 2; ++k)
            Box(e, &counter->transform(), "Towel", p.towel, {x - 0.7f, 0.88f + 0.06f * k, 0.05f},
                {0.34f, 0.06f, 0.24f});
    }
    // The mirror: one wide pane over the counter in a brass frame.
    const float mirrorW = span - 0.2f, mirrorH = 1.5f;
    // With a height of 1.5 the glass spans 1.1 to 2.6, clear of the wall rail that ends at 1.05.
    const float mirrorY = 1.85f;
    GameObject* frame = e.CreateObject("MirrorFrame", root);
    frame->transform().SetLocalPosition({0, mirrorY, kRoomDepth / 2 - 0.03f});
    Box(e, &frame->transform(), "Top", p.brass, {0, mirrorH / 2 + 0.04f, 0}, {mirrorW + 0.16f, 0.08f, 0.05f});
    Box(e, &frame->transform(), "Bottom", p.brass, {0, -mirrorH / 2 - 0.04f, 0}, {mirrorW + 0.16f, 0.08f, 0.05f});
    for (float s : {-1.0f, 1.0f})
        Box(e, &frame->transform(), "Side", p.brass, {s * (mirrorW / 2 + 0.04f), 0, 0}, {0.08f, mirrorH, 0.05f});
    // The quad faces -z, into the room, which is where it is seen from.
    auto glassMat = Paint("MirrorGlass", {0.80f, 0.86f, 0.90f, 1}, engine::ShadingKind::Unlit);
    // The pane fills the opening between the frame bars exactly. It is at z = 4.94 and the front
    // of the bars at 4.945, so the glass is just in front of the frame and does not share its
    // plane.
    room.mirror = AddPart(e, root, "Mirror", engine::MakeQuadMesh(mirrorW, mirrorH), glassMat,
                          {0, mirrorY, kRoomDepth / 2 - 0.06f});
    auto* ms = room.mirror->AddComponent<engine::MirrorScript>();
    ms->TextureSize = 1024;
    ms->NormalIsForward = true;
    ms->AspectRatio = 0.0f;
    // Wall lamps between the stations.
    const MeshPtr sconce = MakeLathe({{0.0f, 0.0f}, {0.09f, 0.02f}, {0.11f, 0.16f}, {0.0f, 0.18f}}, 16);
    for (int i = 0; i <= chairCount; ++i) {
        const float x =
            -mirrorW / 2 - 0.35f + (mirrorW + 0.7f) * static_cast<float>(i) / static_cast<float>(chairCount);
        // Only the first and last positions get a lamp, 0.35 beyond each end of the glass; the
        // ones between would hang in front of the mirror. With two chairs the glass is 6.2 wide,
        // so the lamps are at x = -3.45 and 3.45, and the one at 0 is skipped.
        if (i > 0 && i < chairCount) continue;
        AddPart(e, root, "Sconce", sconce, p.lampGlow, {x, 2.2f, kRoomDepth / 2 - 0.12f});
        Box(e, root, "SconcePlate", p.brass, {x, 2.2f, kRoomDepth / 2 - 0.02f}, {0.12f, 0.25f, 0.03f});
    }
}

// The returned station holds plain pointers to objects made through the engine. Parts and points
// are children of the chair, so moving the chair moves its seat, apron, volume and stand points
// too.
ChairStation BuildChair(Engine& e, Transform* root, const Palette& p, int index, float x) {
    ChairStation st;
    GameObject* chair = e.CreateObject("Chair" + std::to_string(index), root);
    chair->transform().SetLocalPosition({x, 0, kRoomDepth / 2 - 1.6f});
    st.chair = chair;
    Transform* t = &chair->transform();
    // These static meshes are built for the first chair and reused by every later one, so editing
    // one in place would alter all chairs.
    static const MeshPtr base =
        MakeLathe({{0.0f, 0.0f}, {0.36f, 0.0f}, {0.38f, 0.03f}, {0.3f, 0.07f}, {0.0f, 0.08f}}, 28);
    static const MeshPtr column = MakeCylinder(0.06f, 0.06f, 0.35f, 16);
    static const MeshPtr seat = MakeRoundedBox({0.58f, 0.14f, 0.56f}, 0.09f);
    static const MeshPtr back = MakeRoundedBox({0.56f, 0.62f, 0.12f}, 0.08f);
    static const MeshPtr arm = MakeRoundedBox({0.09f, 0.07f, 0.5f}, 0.03f);
    static const MeshPtr rod = MakeCylinder(0.015f, 0.015f, 1.0f, 8);
    AddPart(e, t, "Base", base, p.chrome);
    AddPart(e, t, "Column", column, p.chrome, {0, 0.25f, 0});
    AddPart(e, t, "Seat", seat, p.leather, {0, 0.5f, 0});
    AddPart(e, t, "SeatFrame", MakeRoundedBox({0.62f, 0.05f, 0.6f}, 0.09f), p.chrome, {0, 0.42f, 0});
    // A positive turn about x tips +y towards +z, so -8 degrees leans the backrest away from the
    // mirror.
    AddPart(e, t, "Back", back, p.leather, {0, 0.9f, -0.28f}, {-8, 0, 0});
    // A styling chair: no headrest, so the back of the head and the nape
    // are open to the scissors and to the view from behind.
    for (float s : {-1.0f, 1.0f}) {
        AddPart(e, t, "Armrest", arm, p.leatherDark, {s * 0.33f, 0.76f, 0.02f});
        // The rod mesh is 1 unit long, which makes the y scale its length. Here it spans heights
        // 0.53 to 0.75, ending inside the armrest, whose underside is at 0.725.
        AddPart(e, t, "ArmSupport", rod, p.chrome, {s * 0.33f, 0.64f, 0.18f}, {}, {1.6f, 0.22f, 1.6f});
        AddPart(e, t, "ArmSupportBack", rod, p.chrome, {s * 0.33f, 0.64f, -0.16f}, {}, {1.6f, 0.22f, 1.6f});
    }
    Box(e, t, "Footrest", p.chrome, {0, 0.16f, 0.45f}, {0.4f, 0.03f, 0.16f}, {20, 0, 0});
    // The turn of -35 degrees tips the rod's upper end back towards the seat. Its ends come out
    // near (y 0.42, z 0.27), at the seat frame, and (y 0.18, z 0.45), at the footrest.
    AddPart(e, t, "FootrestRod", rod, p.chrome, {0, 0.3f, 0.36f}, {-35, 0, 0}, {1.4f, 0.3f, 1.4f});
    // Waist high: it keeps the walker out, and the apron point over the
    // shoulders stays in reach of a pointer above it.
    AddCollider(chair, {0.7f, 0.9f, 0.7f}, {0, 0.45f, 0});

    GameObject* seatPoint = e.CreateObject("SeatPoint", t);
    // The height is the top of the cushion: its centre at 0.5 plus half of its 0.14 thickness.
    seatPoint->transform().SetLocalPosition({0, 0.57f, -0.05f});
    st.seat = &seatPoint->transform();
    GameObject* apron = e.CreateObject("ApronPoint", t);
    // The cape hangs from the seated customer's collar.
    apron->transform().SetLocalPosition({0, 1.16f, -0.09f});
    st.apronPoint = &apron->transform();
    // The barber works from behind and beside the chair: the volume covers
    // the chair and a stride around it.
    GameObject* vol = e.CreateObject("ChairVolume", t);
    vol->transform().SetLocalPosition({0, 1.0f, -0.4f});
    // This is a bare object that only marks the centre. No collider or size is set on it here, so
    // code that uses the volume has to supply its extent.
    st.volume = vol;
    GameObject* stand = e.CreateObject("StandPoint", t);
    // The point is on the floor, 1.1 behind the chair's centre. The chair's collider reaches back
    // 0.35, which leaves 0.75 for the walker to stand in.
    stand->transform().SetLocalPosition({0, 0, -1.1f});
    st.standPoint = &stand->transform();
    return st;
}

// Like the other tool builders, this creates an object with no parent and leaves placing it to
// BuildTrolley. The tool points along +z with its pivot at the origin.
GameObject* BuildScissors(Engine& e, const Palette& p) {
    GameObject* s = e.CreateObject("Scissors");
    const MeshPtr blade = MakeBlade(0.11f, 0.018f, 0.004f);
    const MeshPtr ring = MakeTorus(0.018f, 0.004f, 20, 8);
    AddPart(e, &s->transform(), "BladeA", blade, p.steel, {0, 0, 0}, {0, 8, 0});
    AddPart(e, &s->transform(), "BladeB", blade, p.steel, {0, 0.004f, 0}, {0, -8, 0});
    // The B half is 0.004 higher than the A half, one shank thickness, so the two lie on each
    // other without overlapping. The pin spans -0.004 to 0.008 and so passes through both.
    AddPart(e, &s->transform(), "Pivot", MakeCylinder(0.006f, 0.006f, 0.012f, 10), p.chrome, {0, 0.002f, 0.0f});
    AddPart(e, &s->transform(), "ShankA", UnitCube(), p.steel, {0.012f, 0, -0.03f}, {0, 18, 0},
            {0.006f, 0.004f, 0.05f});
    AddPart(e, &s->transform(), "ShankB", UnitCube(), p.steel, {-0.012f, 0.004f, -0.03f}, {0, -18, 0},
            {0.006f, 0.004f, 0.05f});
    AddPart(e, &s->transform(), "RingA", ring, p.steel, {0.028f, 0, -0.066f});
    AddPart(e, &s->transform(), "RingB", ring, p.steel, {-0.028f, 0.004f, -0.066f});
    return s;
}

GameObject* BuildRazor(Engine& e, const Palette& p) {
    GameObject* r = e.CreateObject("Razor");
    AddPart(e, &r->transform(), "Handle", MakeRoundedBox({0.022f, 0.012f, 0.13f}, 0.006f), p.darkWood, {0, 0, -0.06f});
    // The handle ends and the blade begins at z = 0.005, where the pin marks the joint. The blade
    // ends at 0.095, where the edge piece is placed, so a change of length must be carried along
    // the chain.
    AddPart(e, &r->transform(), "Blade", UnitCube(), p.steel, {0, 0.001f, 0.05f}, {}, {0.02f, 0.003f, 0.09f});
    AddPart(e, &r->transform(), "Edge", MakeBlade(0.02f, 0.02f, 0.003f), p.chrome, {0, 0.001f, 0.095f});
    AddPart(e, &r->transform(), "Pin", MakeCylinder(0.004f, 0.004f, 0.016f, 8), p.brass, {0, 0, 0.005f});
    return r;
}

GameObject* BuildTrimmer(Engine& e, const Palette& p) {
    GameObject* t = e.CreateObject("Trimmer");
    // Lying on its side: the body runs along z, the cutting head at +z.
    AddPart(
        e, &t->transform(), "Body",
        MakeLathe(
            {{0.0f, -0.07f}, {0.018f, -0.068f}, {0.022f, -0.03f}, {0.02f, 0.05f}, {0.016f, 0.07f}, {0.0f, 0.072f}}, 18),
        p.blackPlastic, {}, {90, 0, 0});
    // The head starts at z = 0.07 and the body ends at 0.072, and the teeth overlap the head in
    // the same way, so no gap opens between the parts.
    AddPart(e, &t->transform(), "Head", UnitCube(), p.steel, {0, 0, 0.08f}, {}, {0.036f, 0.012f, 0.02f});
    AddPart(e, &t->transform(), "Teeth", UnitCube(), p.chrome, {0, 0, 0.092f}, {}, {0.034f, 0.004f, 0.006f});
    AddPart(e, &t->transform(), "Switch", UnitCube(), p.redPlastic, {0, 0.022f, 0.01f}, {}, {0.008f, 0.006f, 0.02f});
    return t;
}

GameObject* BuildFoamBrush(Engine& e, const Palette& p) {
    GameObject* b = e.CreateObject("FoamBrush");
    AddPart(
        e, &b->transform(), "Handle",
        MakeLathe({{0.0f, 0.0f}, {0.016f, 0.0f}, {0.02f, 0.02f}, {0.013f, 0.05f}, {0.018f, 0.08f}, {0.0f, 0.081f}}, 16),
        p.wood, {0, 0, -0.04f}, {90, 0, 0});
    // Both lathe shapes are drawn upwards along y, and the 90 degree turn lays them along +z. The
    // handle starts at -0.04 and is 0.081 long, so it ends at 0.041, exactly where the bristles
    // begin.
    AddPart(e, &b->transform(), "Bristles",
            MakeLathe({{0.0f, 0.0f}, {0.018f, 0.0f}, {0.026f, 0.035f}, {0.02f, 0.055f}, {0.0f, 0.062f}}, 16), p.cream,
            {0, 0, 0.041f}, {90, 0, 0});
    return b;
}

void BuildTrolley(Engine& e, Transform* root, const Palette& p, SalonRoom& room) {
    // A chrome trolley against the left wall, near the first station, with a
    // padded top on which each tool has its marked place.
    GameObject* trolley = e.CreateObject("ToolTrolley", root);
    trolley->transform().SetLocalPosition({-kRoomWidth / 2 + 0.55f, 0, 1.2f});
    // The turn points the trolley's own +z into the room and lays its long side along the wall.
    // Slot offsets in x therefore run along the room's z.
    trolley->transform().SetLocalEulerAngles({0, 90, 0});
    Transform* t = &trolley->transform();
    const MeshPtr leg = MakeCylinder(0.015f, 0.015f, 0.9f, 8);
    const MeshPtr wheel = MakeSphere(0.03f, 6, 8);
    for (float sx : {-0.4f, 0.4f})
        for (float sz : {-0.2f, 0.2f}) {
            // The leg spans heights 0.03 to 0.93, from the wheel's centre up into the trolley's
            // top. The wheel's radius of 0.03 equals its height, so it just touches the floor.
            AddPart(e, t, "Leg", leg, p.chrome, {sx, 0.48f, sz});
            AddPart(e, t, "Wheel", wheel, p.blackPlastic, {sx, 0.03f, sz});
        }
    Box(e, t, "LowerShelf", p.chrome, {0, 0.3f, 0}, {0.84f, 0.02f, 0.44f});
    Box(e, t, "Top", p.chrome, {0, 0.92f, 0}, {0.86f, 0.03f, 0.46f});
    GameObject* mat = Box(e, t, "Mat", p.leatherDark, {0, 0.94f, 0}, {0.8f, 0.01f, 0.4f});
    room.tools.rackTop = mat;
    // Rolled towels and a foam bowl on the lower shelf.
    for (int k = 0; k < 3; ++k)
        AddPart(e, t, "RolledTowel", MakeCylinder(0.05f, 0.05f, 0.3f, 12), p.towel, {-0.2f + 0.11f * k, 0.36f, 0},
                {90, 0, 0});
    AddPart(e, t, "FoamBowl",
            MakeLathe({{0.0f, 0.0f}, {0.05f, 0.0f}, {0.08f, 0.07f}, {0.075f, 0.07f}, {0.0f, 0.02f}}, 18), p.cream,
            {0.25f, 0.95f, -0.12f});
    // The bowl stands at mat height, with its rim at 1.02. The sphere is flattened to a half
    // height of about 0.023 around 1.0, so the foam barely rises over the rim.
    AddPart(e, t, "FoamInBowl", MakeSphere(0.065f, 6, 12), p.foam, {0.25f, 1.0f, -0.12f}, {}, {1, 0.35f, 1});
    // Up to the mat only: the tools lie on it, and a box reaching over them
    // would take the pointer's ray before the tool does.
    AddCollider(trolley, {0.9f, 0.94f, 0.5f}, {0, 0.47f, 0});

    // The tools are their own root objects so the hands can carry them
    // anywhere; their homes stay on the trolley.
    GameObject* tools[4] = {BuildScissors(e, p), BuildRazor(e, p), BuildTrimmer(e, p), BuildFoamBrush(e, p)};
    // Slot k belongs to tools[k]. The homes are pushed in the same order, which the header
    // promises to callers, so reordering the tools means changing the assignments below as well.
    const float slots[4] = {-0.3f, -0.1f, 0.1f, 0.3f};
    for (int k = 0; k < 4; ++k) {
        GameObject* home = e.CreateObject(std::string(tools[k]->name()) + "Home", t);
        // The mat's top is at 0.945, so a tool's origin rests 0.025 above it. That is enough for
        // the thickest part of the trimmer's body, with a radius of 0.022.
        home->transform().SetLocalPosition({slots[k], 0.97f, 0.05f});
        room.tools.homes.push_back(&home->transform());
        // The tool has no parent, so it takes the home's world pose, not the local one. This is a
        // single copy: the trolley must already be placed and turned, and moving it later would
        // carry the homes along but leave the tools behind.
        tools[k]->transform().SetPositionAndRotation(home->transform().position(), home->transform().rotation());
        // A small name plate in front of each slot.
        Box(e, t, "SlotMark", p.brass, {slots[k], 0.951f, -0.13f}, {0.12f, 0.004f, 0.03f});
    }
    room.tools.scissors = tools[0];
    room.tools.razor = tools[1];
    room.tools.trimmer = tools[2];
    room.tools.foamBrush = tools[3];
}

void BuildApronStand(Engine& e, Transform* root, const Palette& p, SalonRoom& room) {
    GameObject* stand = e.CreateObject("ApronStand", root);
    stand->transform().SetLocalPosition({kRoomWidth / 2 - 0.6f, 0, 1.0f});
    Transform* t = &stand->transform();
    AddPart(e, t, "Foot", MakeLathe({{0.0f, 0.0f}, {0.25f, 0.0f}, {0.22f, 0.04f}, {0.0f, 0.05f}}, 20), p.darkWood);
    AddPart(e, t, "Pole", MakeCylinder(0.025f, 0.02f, 1.75f, 12), p.darkWood, {0, 0.9f, 0});
    AddPart(e, t, "Knob", MakeSphere(0.04f, 6, 10), p.brass, {0, 1.8f, 0});
    // Each rod is centred on the pole and tilted, and turning them by 0, 90, 180 and 270 degrees
    // spreads the hooks evenly around it.
    for (int k = 0; k < 4; ++k)
        AddPart(e, t, "Hook", MakeCylinder(0.008f, 0.008f, 0.18f, 6), p.brass, {0, 1.68f, 0},
                {55, 90.0f * static_cast<float>(k), 0});
    AddCollider(stand, {0.4f, 1.8f, 0.4f}, {0, 0.9f, 0});
    GameObject* hang = e.CreateObject("ApronHangingPoint", t);
    hang->transform().SetLocalPosition({-0.16f, 1.4f, 0});
    // The turn of -90 degrees points the hanger's +z away from the right wall, into the room. The
    // point is also offset 0.16 to that side, so the apron hangs beside the pole and not inside
    // it.
    hang->transform().SetLocalEulerAngles({0, -90, 0});
    room.apronStand = stand;
    room.apronHanger = &hang->transform();
}

void BuildWaitingCorner(Engine& e, Transform* root, const Palette& p) {
    // A sofa, a coffee table with magazines and plants by the entrance.
    GameObject* sofa = e.CreateObject("Sofa", root);
    sofa->transform().SetLocalPosition({-kRoomWidth / 2 + 0.55f, 0, -3.0f});
    // Turned like the trolley, so the backrest, at negative z in the sofa's own space, ends up
    // against the left wall.
    sofa->transform().SetLocalEulerAngles({0, 90, 0});
    Transform* s = &sofa->transform();
    AddPart(e, s, "Base", MakeRoundedBox({2.0f, 0.4f, 0.8f}, 0.08f), p.sofa, {0, 0.25f, 0});
    AddPart(e, s, "Back", MakeRoundedBox({2.0f, 0.6f, 0.2f}, 0.08f), p.sofa, {0, 0.65f, -0.32f});
    for (float x : {-1.0f, 1.0f})
        AddPart(e, s, "Arm", MakeRoundedBox({0.2f, 0.55f, 0.8f}, 0.08f), p.sofa, {x, 0.4f, 0});
    for (float x : {-0.5f, 0.5f})
        AddPart(e, s, "Cushion", MakeRoundedBox({0.95f, 0.12f, 0.6f}, 0.06f), p.cream, {x, 0.5f, 0.05f});
    // One box covers the whole sofa. Its width of 2.2 reaches the outer sides of the arms, which
    // are centred at 1.0 and are 0.2 wide.
    AddCollider(sofa, {2.2f, 1.0f, 0.9f}, {0, 0.5f, 0});

    GameObject* table = e.CreateObject("CoffeeTable", root);
    table->transform().SetLocalPosition({-kRoomWidth / 2 + 1.7f, 0, -3.0f});
    AddPart(e, &table->transform(), "Top", MakeCylinder(0.4f, 0.4f, 0.04f, 28), p.wood, {0, 0.45f, 0});
    AddPart(e, &table->transform(), "Stem", MakeCylinder(0.04f, 0.04f, 0.43f, 10), p.chrome, {0, 0.22f, 0});
    AddPart(e, &table->transform(), "Foot", MakeCylinder(0.22f, 0.24f, 0.02f, 20), p.chrome, {0, 0.01f, 0});
    Box(e, &table->transform(), "Magazine", p.bottleB, {0.08f, 0.475f, 0.05f}, {0.22f, 0.01f, 0.3f}, {0, 20, 0});
    // This magazine lies 0.005 higher than the first, so where they cross their top faces are at
    // different heights and do not flicker.
    Box(e, &table->transform(), "Magazine", p.bottleA, {-0.1f, 0.48f, -0.05f}, {0.22f, 0.01f, 0.3f}, {0, -15, 0});
    AddCollider(table, {0.8f, 0.5f, 0.8f}, {0, 0.25f, 0});

    const MeshPtr pot = MakeLathe({{0.0f, 0.0f}, {0.16f, 0.0f}, {0.22f, 0.4f}, {0.2f, 0.42f}, {0.0f, 0.38f}}, 18);
    const MeshPtr leaf = MakeSphere(0.3f, 8, 12);
    // Three corners get a plant; the one at the right end of the mirror wall stays empty.
    for (Vec3 at : {Vec3{-kRoomWidth / 2 + 0.5f, 0, -kRoomDepth / 2 + 0.5f},
                    Vec3{kRoomWidth / 2 - 0.5f, 0, -kRoomDepth / 2 + 0.5f},
                    Vec3{-kRoomWidth / 2 + 0.5f, 0, kRoomDepth / 2 - 0.5f}}) {
        GameObject* plant = e.CreateObject("Plant", root);
        plant->transform().SetLocalPosition(at);
        AddPart(e, &plant->transform(), "Pot", pot, p.pot);
        // The stretched ball reaches from 0.36 to 1.14, so its underside sinks below the pot's rim
        // at 0.42 and the plant needs no stem. The upper ball starts at 0.88, inside this one.
        AddPart(e, &plant->transform(), "Leaves", leaf, p.plant, {0, 0.75f, 0}, {}, {1, 1.3f, 1});
        AddPart(e, &plant->transform(), "LeavesTop", leaf, p.plant, {0.05f, 1.15f, 0.03f}, {}, {0.7f, 0.9f, 0.7f});
        AddCollider(plant, {0.5f, 1.4f, 0.5f}, {0, 0.7f, 0});
    }
}

void BuildReception(Engine& e, Transform* root, const Palette& p) {
    GameObject* desk = e.CreateObject("ReceptionDesk", root);
    // The desk needs no turn because its long side is already modelled along z. The brass stripe
    // is on the -x face, which looks into the room.
    desk->transform().SetLocalPosition({kRoomWidth / 2 - 1.2f, 0, -3.0f});
    Transform* t = &desk->transform();
    AddPart(e, t, "Front", MakeRoundedBox({0.6f, 1.05f, 2.0f}, 0.08f), p.wood, {0, 0.525f, 0});
    // The top's upper face is at 1.095, the height where the bell stands, so the two numbers
    // belong together.
    AddPart(e, t, "Top", MakeRoundedBox({0.75f, 0.05f, 2.1f}, 0.08f), p.counterTop, {0, 1.07f, 0});
    Box(e, t, "Stripe", p.brass, {-0.305f, 0.8f, 0}, {0.01f, 0.05f, 2.0f});
    AddPart(e, t, "Register", MakeRoundedBox({0.3f, 0.16f, 0.28f}, 0.03f), p.blackPlastic, {0.05f, 1.17f, 0.5f});
    AddPart(e, t, "Bell", MakeLathe({{0.0f, 0.0f}, {0.06f, 0.0f}, {0.055f, 0.03f}, {0.03f, 0.06f}, {0.0f, 0.065f}}, 16),
            p.brass, {-0.15f, 1.095f, -0.4f});
    AddCollider(desk, {0.8f, 1.1f, 2.1f}, {0, 0.55f, 0});
}

void BuildPosters(Engine& e, Transform* root, const Palette& p) {
    // Framed hairstyle prints on the side walls.
    for (int k = 0; k < 3; ++k) {
        // Each print needs its own material because the texture is set on the material; a shared
        // one would show the last picture on all three.
        auto mat = Paint("PosterPrint", Color::white(), engine::ShadingKind::Unlit);
        mat->mainTexture = PosterTexture(k);
        const float z = -2.2f + 1.5f * static_cast<float>(k);
        GameObject* frame =
            Box(e, root, "PosterFrame", p.darkWood, {kRoomWidth / 2 - 0.02f, 1.9f, z}, {0.03f, 0.9f, 0.7f});
        (void)frame;
        // A plain quad faces -z, so a turn of 90 degrees makes it face -x, away from the right
        // wall. It is 0.005 in front of the frame, and its 0.6 by 0.8 size keeps the 48 by 64
        // shape of the texture.
        AddPart(e, root, "Poster", engine::MakeQuadMesh(0.6f, 0.8f), mat, {kRoomWidth / 2 - 0.04f, 1.9f, z},
                {0, 90, 0});
    }
}

}  // namespace

// Stations are centred around x = 0 whatever their number: one is at 0, two are at -1.4 and 1.4,
// and four are at -4.2, -1.4, 1.4 and 4.2. Only the count is clamped; an index outside it
// continues the row past its end.
float ChairX(int index, int count) {
    count = std::clamp(count, 1, kMaxChairs);
    // The counter's length in BuildCounterAndMirror repeats this number, so change both together.
    const float spacing = 2.8f;
    return (static_cast<float>(index) - 0.5f * static_cast<float>(count - 1)) * spacing;
}

SalonRoom BuildSalonRoom(Engine& e, int chairCount) {
    // Zero or a negative count becomes 1, and 9 becomes 4. The wall lamp positions divide by this
    // count, so it must not reach the builders as zero. Callers should read the size of
    // room.chairs, not the number they asked for.
    chairCount = std::clamp(chairCount, 1, kMaxChairs);
    SalonRoom room;
    const Palette p = MakePalette();
    room.root = e.CreateObject("Salon");
    Transform* root = &room.root->transform();
    BuildShell(e, root, p);
    BuildCeilingLights(e, root, p);
    BuildCounterAndMirror(e, root, p, room, chairCount);
    // Chairs are stored from -x to +x, so the index in the list is the station index that ChairX
    // and the counter use.
    for (int i = 0; i < chairCount; ++i) room.chairs.push_back(BuildChair(e, root, p, i, ChairX(i, chairCount)));
    BuildTrolley(e, root, p, room);
    BuildApronStand(e, root, p, room);
    BuildWaitingCorner(e, root, p);
    BuildReception(e, root, p);
    BuildPosters(e, root, p);

    // Warm daylight from the windows behind the player, and a bright ambient
    // so the room reads as a well-lit shop.
    room.sun = e.CreateObject("Sun", root);
    room.sun->transform().SetLocalEulerAngles({50, 25, 0});
    auto* light = room.sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->color = {1.0f, 0.96f, 0.88f, 1};
    light->intensity = 1.0f;
    // Without a render world the ambient colour is skipped and the room is still built in full.
    if (auto* world = engine::RenderWorld::Of(e)) world->ambientLight = {0.52f, 0.50f, 0.50f, 1};

    GameObject* start = e.CreateObject("PlayerStart", root);
    // The start is on the room's centre line between the entrance and the chairs, which are at z =
    // 3.4. It keeps its default rotation, which looks along +z.
    start->transform().SetLocalPosition({0, 0, -2.5f});
    room.playerStart = &start->transform();
    // The struct is returned by value, but its pointers own nothing: they are usable only while
    // the engine's objects exist.
    return room;
}

}  // namespace salon::content
