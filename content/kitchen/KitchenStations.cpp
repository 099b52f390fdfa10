/*
 * Builds the kitchen's working places out of simple shapes and wires their parts together: the
 * mixing corner, the stove, the fridge and the drawer, plus the yolk that is made on demand. Each
 * builder hangs its objects under the room, sets the numbers its gameplay components run on and
 * stores what others need in KitchenStations. Within the mixing corner order matters, because the
 * jug takes a pointer to the bowl's milk and the beater joins the bowl's meter. Things that show
 * only during play, such as flames, splashes, shells and the flour pile, are built inactive and
 * handed to the component that uses them.
 */
#include "content/kitchen/KitchenStations.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/kitchen/HangDown.h"
#include "content/kitchen/KitchenParts.h"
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

namespace stations {

// ----- the mixing corner

void BuildMixingCorner(Engine& e, Transform* room, Transform* body, KitchenStations& s) {
    const Looks& l = L();
    // The things on this worktop stand in one row, 0.3 back from its front edge.
    const float z = kNorthFront + 0.3f;
    s.mixing = {{-1.1f, 0, 1.85f}, 0.0f};

    // The bowl: its floor, walls and a rim the pointers aim at.
    GameObject* bowl = AddPart(e, room, "MixingBowl", Bowl(0.1f, 0.16f, 0.11f), l.bowl, {-1.25f, kTop, z});
    DishWalls(bowl, 0.13f, 0.1f);
    // A thin sheet 0.1 up, just below the bowl's 0.11 high edge. As a trigger it blocks nothing,
    // so food still drops through into the bowl.
    Trigger(e, &bowl->transform(), "MixingBowlRim", {0, 0.1f, 0}, {0.3f, 0.01f, 0.3f});
    s.mixingBowl = bowl;

    // The milk it fills with, in two stages, and the lumpy look of the
    // mixture that fades as it is beaten.
    static const MeshPtr milkMesh = MakeLathe({{0, 0}, {0.12f, 0}, {0.12f, 0.95f}, {0, 0.95f}}, 24, false);
    // The mesh is 0.95 tall and the y scale sets the depth, so at 0.004 the milk begins as a film
    // under 0.004 thick.
    GameObject* milk = AddPart(e, &bowl->transform(), "BowlMilk", milkMesh, l.milk, {0, 0.012f, 0}, {}, {1, 0.004f, 1});
    auto* milkZone = milk->AddComponent<engine::BoxCollider>();
    // The box is given in the milk's own space, which is squashed in y. Its height of 6 is really
    // 0.024 at the starting scale of 0.004 and 0.39 at the last stage's 0.065. A centre at half
    // the height keeps its bottom on the milk's base.
    milkZone->SetSize({0.24f, 6.0f, 0.24f});
    milkZone->SetCenter({0, 3.0f, 0});
    milkZone->SetIsTrigger(true);
    // Keeps aiming rays from stopping at this tall zone, which would otherwise stand in front of
    // the rim.
    milk->SetLayer(kIgnoreRaycast);
    s.milk = milk->AddComponent<LiquidGrow>();
    s.milk->LiquidInd = 1;
    s.milk->growTimePerUnit = 1.2f;
    // The first entry repeats the scale the milk is built with, and the other two are its stages.
    // With the 0.95 tall mesh they give depths of about 0.029 and 0.062, both below the bowl's
    // edge.
    s.milk->scale = {{1, 0.004f, 1}, {1, 0.03f, 1}, {1, 0.065f, 1}};
    // As a child of the milk at y = 1, just over the mesh's top of 0.95, this disc rides up with
    // the surface at every stage. The material is cloned so that fading it can't change other
    // users of the shared look.
    GameObject* lumps = AddPart(e, &milk->transform(), "Batter", MakeCylinder(0.117f, 0.117f, 0.001f, 24),
                                l.batter->Clone(), {0, 1.0f, 0});
    s.batter = lumps->AddComponent<Mixable>();
    s.batter->newMaterial = l.batterFading->Clone();
    // The meter sits on the bowl and watches the batter's look. Its list of beaters is filled at
    // the end of this function, so it has to be made before the beater.
    s.meter = bowl->AddComponent<MixingMeter>();
    s.meter->radius = 0.11f;
    s.meter->reach = 0.06f;
    s.meter->look = s.batter;

    // Two eggs in a tray.
    AddPart(e, room, "EggTray", MakeRoundedBox({0.2f, 0.03f, 0.1f}, 0.01f), l.flourPack, {-1.75f, kTop + 0.015f, z});
    // Static, so both eggs and any later kitchen share one set of meshes instead of making them
    // again.
    static const MeshPtr egg = MakeSphere(0.026f, 10, 16);
    static const MeshPtr halfShell = Bowl(0.012f, 0.026f, 0.022f, 0.003f);
    for (int k = 0; k < 2; ++k) {
        // The eggs stand at x = -1.8 and -1.7, either side of the tray's middle at -1.75.
        Pickable* p = Item(e, room, k == 0 ? "Egg" : "Second Egg",
                           {-1.8f + 0.1f * static_cast<float>(k), kTop + 0.06f, z}, {0.05f, 0.065f, 0.05f});
        GameObject& o = p->gameObject();
        o.AddComponent<engine::MeshFilter>()->SetSharedMesh(egg);
        o.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(l.eggShell);
        // The 0.026 sphere becomes an egg 0.065 tall. The scale is on the egg itself, so the shell
        // halves below, being its children, are stretched with it.
        o.transform().SetLocalScale({1, 1.25f, 1});
        GameObject* shells = e.CreateObject("Shells", &o.transform());
        AddPart(e, &shells->transform(), "ShellUpper", halfShell, l.eggShell, {0.01f, 0.012f, 0}, {180, 0, 20});
        AddPart(e, &shells->transform(), "ShellLower", halfShell, l.eggShell, {-0.01f, -0.012f, 0}, {0, 0, 20});
        // Hidden while the egg is whole. Being a child, the broken pair is already in the right
        // place wherever the egg is when it cracks.
        shells->SetActive(false);
        auto* replace = o.AddComponent<EggBrokenShellReplace>();
        replace->shells = shells;
        s.eggs.push_back(p);
    }

    // The milk jug, full: a surface that reaches its spout, and a stream
    // that hangs from the spout and runs into whatever is under it.
    {
        // The pick box is raised by half its 0.19 height, which leaves the jug's origin at its
        // foot, level with the worktop.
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
        // The milk in the bowl was made earlier in this function; moving the jug above it would
        // store a null pointer here.
        jug->LiquidWastageChecker = s.milk;
        // Hand targets are made from the player's body, not from the jug, which is why the player
        // has to exist before the stations are built.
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
        // The surface's centre is about 0.049 from the lid's, less than the two radii together
        // (0.035 + 0.03 = 0.065), so the zones already overlap as built. Moving either one or
        // shrinking a radius changes when the milk counts as being at the spout.
        surfaceZone->SetRadius(0.035f);
        surfaceZone->SetIsTrigger(true);
        // A still body of its own, so the spout feels it while the jug is in a hand.
        auto* still = surface->AddComponent<engine::Rigidbody>();
        // Kinematic and free of gravity, the surface follows the jug instead of falling out of it.
        still->SetIsKinematic(true);
        still->SetUseGravity(false);
        // The milk that is seen is a separate object from the zone that is felt, and both start at
        // 0.165. Change one height and the other must follow.
        GameObject* mesh = AddPart(e, &o.transform(), "MilkSurfaceMesh", MakeCylinder(0.044f, 0.044f, 0.004f, 20),
                                   l.milk, {0, 0.165f, 0});
        auto* level = surface->AddComponent<LiquidSurface>();
        level->lid = jug->lid;
        level->SurfaceMesh = &mesh->transform();
        jug->surface = level;
        GameObject* stream = e.CreateObject("MilkStream", &o.transform());
        stream->transform().SetLocalPosition({0, 0.19f, 0.06f});
        stream->AddComponent<HangDown>();
        // The strip has its own copy of the material, because its texture offset is set per jug
        // just below and must not shift the shared look.
        GameObject* strip =
            AddPart(e, &stream->transform(), "MilkStreamMesh", StreamStrip(0.32f, 0.022f), l.milkStream->Clone());
        jug->streamMesh = strip->GetComponent<engine::MeshRenderer>();
        jug->streamMesh->material()->mainTextureOffset = {0, 0};
        // The zone that feels the stream runs from the spout to 0.36 below it, slightly longer
        // than the 0.32 strip, so a bowl just under the visible end is still reached.
        GameObject* flow =
            Trigger(e, &stream->transform(), "MilkFlow", {0, -0.18f, 0}, {0.03f, 0.36f, 0.03f}, kIgnoreRaycast);
        flow->SetTag(Tags::LiquidStream);
        GameObject* splash = e.CreateObject("MilkSplash", &stream->transform());
        splash->transform().SetLocalPosition({0, -0.3f, 0});
        // A turn of -90 about x points the forward axis straight up, so the splash faces upward.
        splash->transform().SetLocalEulerAngles({-90, 0, 0});
        Drops(splash, {1, 1, 1, 0.9f}, 0.6f, 0.012f, 40.0f, 0.4f);
        splash->SetActive(false);
        jug->streamParticles = splash;
        auto* sound = o.AddComponent<engine::AudioSource>();
        sound->clip = KitchenSounds::Get().pour;
        sound->loop = true;
        // The clip loops, so it must not start by itself; it stays silent until something plays
        // it.
        sound->playOnAwake = false;
        sound->volume = 0.5f;
        // Picking up the jug reaches its carrier through this event, the only pick listener this
        // function adds itself.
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
        // The pile waits inside the pack, near its top, and belongs to the pack until it is
        // poured.
        GameObject* pile =
            AddPart(e, &o.transform(), "FlourPile", MakeLathe({{0, 0}, {0.05f, 0}, {0.02f, 0.03f}, {0, 0.035f}}, 16),
                    l.flour, {0, 0.15f, 0.02f});
        pile->AddComponent<engine::SphereCollider>()->SetRadius(0.025f);
        auto* fall = pile->AddComponent<engine::Rigidbody>();
        // Kinematic here and inactive below, the pile rides along with the pack. Both have to be
        // undone before it can be seen to fall.
        fall->SetIsKinematic(true);
        fall->SetMass(0.2f);
        auto* ingredient = pile->AddComponent<Ingredient>();
        ingredient->name = "Flour";
        // The ingredient is switched off as well, so flour still in the pack isn't taken for flour
        // that has been added.
        ingredient->SetEnabled(false);
        pile->SetActive(false);
        pack->pile = &pile->transform();
        pack->DummySurface = inside;
        s.flour = p;
    }

    // The beater, with a whisk either side that spins while it runs.
    {
        // The origin is 0.14 above the worktop because the whisks reach about 0.13 down from it
        // along their shafts; set at kTop, they would sink into the wood.
        Pickable* p = Item(e, room, "Beater", {-0.85f, kTop + 0.14f, z}, {0.07f, 0.1f, 0.12f}, {0, 0.04f, 0}, 90.0f);
        GameObject& o = p->gameObject();
        AddPart(e, &o.transform(), "BeaterMotor", MakeRoundedBox({0.07f, 0.06f, 0.12f}, 0.02f), l.beaterBody,
                {0, 0.03f, 0});
        AddPart(e, &o.transform(), "BeaterHandle", MakeRoundedBox({0.03f, 0.05f, 0.1f}, 0.012f), l.beaterBody,
                {0, 0.085f, 0.01f});
        auto* b = o.AddComponent<Beater>();
        // Only y is set, the axis the shafts run along, so spinning leaves the tips where they
        // are.
        b->rtation = {0, 25, 0};
        // The whisks lean forward from the motor, so they hang straight
        // down into a bowl the cook looks down at.
        GameObject* whisks = e.CreateObject("Whisks", &o.transform());
        // The lean is on this parent rather than on each whisk, which leaves the whisks' own
        // rotation free for the spin.
        whisks->transform().SetLocalEulerAngles({-35, 0, 0});
        for (bool left : {true, false}) {
            GameObject* whisk = e.CreateObject(left ? "LeftWhisk" : "RightWhisk", &whisks->transform());
            // The whisks stand 0.05 apart and their loops are about 0.0225 in outer radius, so
            // they turn side by side without touching.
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
            // Off until the beater runs, so a parked or carried beater doesn't count as touching
            // anything.
            c->SetEnabled(false);
            (left ? b->leftArm : b->rightArm) = &whisk->transform();
            (left ? b->leftArmCollider : b->rightArmCollider) = c;
        }
        s.beater = b;
        // This closes the loop between the two: the meter on the bowl now knows the beater whose
        // whisks it has to follow.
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
        // The burners stand at x = 1.05 and 1.55, evenly about the hob's middle at 1.3. The flame,
        // knob and grips reuse the same x, so they stay lined up.
        const float x = 1.05f + 0.5f * static_cast<float>(k);
        AddPart(e, room, "BurnerRing", ring, p.darkSteel, {x, kTop + 0.02f, z});
        // The flame over the ring: a blue crown with licks of fire and a hiss.
        GameObject* fire = e.CreateObject("Flame", room);
        fire->transform().SetLocalPosition({x, kTop + 0.035f, z});
        AddPart(e, &fire->transform(), "FlameCrown", flameRing, l.flame, {}, {}, {1, 2.5f, 1});
        GameObject* licks = e.CreateObject("FlameLicks", &fire->transform());
        // Turned to point up, like the milk's splash.
        licks->transform().SetLocalEulerAngles({-90, 0, 0});
        auto* ps = Drops(licks, {1.0f, 0.55f, 0.15f, 0.9f}, 0.25f, 0.025f, 60.0f, -0.05f);
        // Replaces what Drops set, so the licks rise from a circle as wide as the flame crown's
        // 0.06 ring and are gone after a quarter of a second.
        ps->shapeRadius = 0.06f;
        ps->startLifetime = 0.25f;
        auto* hiss = fire->AddComponent<engine::AudioSource>();
        hiss->clip = KitchenSounds::Get().sizzle;
        hiss->loop = true;
        // The hiss lives on the flame object and plays on awake, so it goes with the flame, which
        // begins inactive, and needs no code of its own.
        hiss->playOnAwake = true;
        fire->SetActive(false);

        // The knob on the worktop's front: a dial that turns a quarter turn
        // about its axle, which points out at the cook.
        GameObject* mount = e.CreateObject("KnobMount", room);
        // The mount's -90 and the knob's -180 about y together point the knob's x axis along the
        // room's -z, out of the worktop. The knob can then turn about its own x, whatever way the
        // mount faces.
        mount->transform().SetLocalPosition({x, 0.75f, kNorthFront - 0.02f});
        mount->transform().SetLocalEulerAngles({0, -90, 0});
        GameObject* knob = e.CreateObject(k == 0 ? "Left Burner Knob" : "Right Burner Knob", &mount->transform());
        knob->transform().SetLocalEulerAngles({0, -180, 0});
        // A cylinder stands along y, so a quarter turn about z lays the dial along the axle.
        AddPart(e, &knob->transform(), "KnobDial", dial, p.steel, {}, {0, 0, 90});
        // The pointer sits at 0.014, just past the dial's half thickness of 0.0125, so it shows on
        // the face. Being off centre, it makes the turn of a round dial visible.
        AddPart(e, &knob->transform(), "KnobPointer", UnitCube(), p.darkSteel, {0.014f, 0.012f, 0}, {},
                {0.006f, 0.03f, 0.008f});
        auto* zone = knob->AddComponent<engine::SphereCollider>();
        // Three times the dial's radius, for easy aiming, yet the knobs are 0.5 apart so their
        // zones don't meet.
        zone->SetRadius(0.09f);
        zone->SetIsTrigger(true);
        auto* b = knob->AddComponent<HearthBurner>();
        b->Fire = fire;
        // The grips hang from the room, not the knob, so the hand's target stays put while the
        // knob turns. Each is shifted 0.02 to one side, the left hand's towards +x.
        for (bool left : {false, true}) {
            GameObject* grip = e.CreateObject(left ? "LeftKnobGrip" : "KnobGrip", room);
            grip->transform().SetLocalPosition({x + (left ? 0.02f : -0.02f), 0.75f, kNorthFront - 0.05f});
            (left ? b->leftIkPos : b->IkPos) = &grip->transform();
        }
        // The left burner's knob is stored first, the right one's second.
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
    // The back panel is kept because the fridge's OpenningObject also takes it, as its
    // ClosingTagObject.
    GameObject* inside = SolidBox(e, f, "Fridge Inside", l.fridgeInside, {0, 0.95f, 0.37f}, {0.92f, 1.8f, 0.04f});
    for (float y : {0.55f, 1.0f, 1.45f}) SolidBox(e, f, "FridgeShelf", p.glass, {0, y, 0.0f}, {0.9f, 0.01f, 0.7f});
    AddPart(e, f, "FridgeCarton", UnitCube(), p.white, {-0.2f, 1.1f, 0.1f}, {}, {0.09f, 0.2f, 0.09f});
    AddPart(e, f, "FridgeJar", MakeCylinder(0.05f, 0.05f, 0.12f, 14), l.mustard, {0.15f, 0.62f, 0.1f});
    GameObject* hinge = e.CreateObject("FridgeHinge", f);
    // An empty pivot on the front right edge. The door's panel and handle are offset to its left,
    // so turning the pivot swings them as one piece.
    hinge->transform().SetLocalPosition({0.5f, 0, -0.42f});
    SolidBox(e, &hinge->transform(), "Fridge Door", l.fridge, {-0.5f, 0.97f, 0}, {1.0f, 1.86f, 0.05f});
    AddPart(e, &hinge->transform(), "FridgeHandle", UnitCube(), p.handle, {-0.9f, 1.1f, -0.05f}, {},
            {0.03f, 0.45f, 0.03f});
    auto* swing = hinge->AddComponent<engine::TweenRotation>();
    swing->from = {0, 0, 0};
    // At -105 the door comes out towards the cook and goes 15 degrees past square, clear of the
    // shelves.
    swing->to = {0, -105, 0};
    swing->duration = 0.8f;
    swing->method = engine::Tween::Method::EaseInOut;
    swing->ignoreTimeScale = false;
    // Disabled, so the door stays shut until the tween is started.
    swing->SetEnabled(false);
    // There are two places for the hand: this one in front of the handle, and one on the door's
    // inner side that serves for closing. Both are children of the hinge and travel with the door.
    GameObject* handle = e.CreateObject("FridgeHandleGrip", &hinge->transform());
    handle->transform().SetLocalPosition({-0.88f, 1.1f, -0.1f});
    GameObject* edge = e.CreateObject("FridgeDoorEdge", &hinge->transform());
    edge->transform().SetLocalPosition({-0.88f, 1.1f, 0.06f});
    // Sits on the cabinet's root, which stays still while the hinge turns.
    auto* door0 = root->AddComponent<OpenningObject>();
    door0->Info.IKPos = &handle->transform();
    door0->Info.ClosingIkPos = &edge->transform();
    door0->Info.FridgeDoorTween = swing;
    door0->Info.ClosingTagObject = inside;
    s.fridge = door0;
}

// The root stays fixed at the cupboard's front while DrawerBox slides out of it. Front, tray,
// spoons and grip are children of the box, so they all move together.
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
    // The tray is 0.48 deep, so sliding out 0.32 leaves 0.16 of it still inside the cupboard.
    slide->to = {0.32f, 0, 0};
    slide->duration = 0.5f;
    slide->method = engine::Tween::Method::EaseOut;
    slide->ignoreTimeScale = false;
    slide->SetEnabled(false);
    GameObject* grip = e.CreateObject("DrawerGrip", &box->transform());
    grip->transform().SetLocalPosition({0.06f, 0, 0});
    auto* drawer = root->AddComponent<OpenningObject>();
    // One grip serves both opening and closing, since it moves with the box. The drawer sets
    // PositionTween where the fridge sets FridgeDoorTween.
    drawer->Info.IKPos = &grip->transform();
    drawer->Info.ClosingIkPos = &grip->transform();
    drawer->Info.PositionTween = slide;
    s.drawer = drawer;
}

}  // namespace stations

using namespace stations;

// Both player.body and player.rig are dereferenced, so the walking player must be complete first.
// The room owns what is built; the result only holds pointers into it.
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

// Returns a recipe for yolks, not a yolk: the function inside runs for each one wanted and builds
// a new body every time, while the two meshes are made on the first run and shared.
engine::Template YolkTemplate() {
    return engine::Template{
        "Yolk", [](Engine& e) {
            static const MeshPtr yolk = MakeSphere(0.02f, 8, 14);
            static const MeshPtr white = MakeCylinder(0.035f, 0.03f, 0.006f, 18);
            const Looks& l = L();
            // The yolk falls as a body; what grows is its look.
            GameObject* y = e.CreateObject("Yolk");
            // The collider is on the body and not on the look, so it keeps its 0.015 radius while
            // the look changes size.
            y->AddComponent<engine::SphereCollider>()->SetRadius(0.015f);
            y->AddComponent<engine::Rigidbody>()->SetMass(0.05f);
            // The ingredient is called "Egg" though the object is called "Yolk", so code that
            // compares names has to pick the right one.
            y->AddComponent<Ingredient>()->name = "Egg";
            GameObject* look = e.CreateObject("YolkLook", &y->transform());
            AddPart(e, &look->transform(), "YolkBall", yolk, l.yolk, {0, 0.004f, 0}, {}, {1, 0.7f, 1});
            AddPart(e, &look->transform(), "EggWhite", white, l.albumen, {0, -0.006f, 0});
            auto* grow = look->AddComponent<YolkScalling>();
            // Growth ends at a scale of one, the size the ball and the white are modelled at.
            grow->targetScale = Vec3::one();
            grow->speed = 0.35f;
            return y;
        }};
}

}  // namespace salon::content
