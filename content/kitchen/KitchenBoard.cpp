/*
 * Builds three kitchen stations: the chopping board with its knife, tomato, plate and sauce
 * bottles, the dessert corner, and the pizza with its cheese shaker. Each function creates its
 * objects under the room or the player's body, adds the gameplay components and stores the results
 * in the shared KitchenStations. Things that appear during play, such as slices, ice cream balls
 * and cheese shreds, are given as templates whose functions build a new object on demand.
 * Positions are worked out from the counter's front and its top, kTop.
 */
#include "content/kitchen/KitchenParts.h"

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

namespace salon::content::stations {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::MaterialPtr;
using engine::MeshPtr;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

// ----- the chopping board

void BuildBoard(Engine& e, Transform* room, Transform* body, const ArmsRig& hands, KitchenStations& s) {
    const Looks& l = L();
    const KitchenPalette& p = Kitchen();
    // The board, knife, tomato, plate and bottles are all placed from this x, so they move
    // together when it changes. The standing place and the zone below have numbers of their own
    // and must be moved by hand.
    const float x = kWestFront - 0.28f;
    s.board = {{-2.45f, 0, 0}, -90.0f};
    GameObject* board = SolidBox(e, room, "Chopping Board", p.wood, {x, kTop + 0.012f, 0}, {0.32f, 0.025f, 0.5f});
    board->SetTag(Tags::Dropable);
    // Centre and size give a box from the floor to 2.0 high, x from -3.0 to -2.0 and z from -0.9
    // to 0.9, which takes in the standing place at x -2.45.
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
    // The stroke is a 6 cm drop and a 12 degree tilt. Both tweens last 0.25 s so that they stay in
    // step, and both are off until something enables them. They follow the time scale, so they
    // stop when game time does.
    auto* down = stroke->AddComponent<engine::TweenPosition>();
    down->from = {0, 0, 0};
    down->to = {0, -0.06f, 0};
    down->duration = 0.25f;
    down->ignoreTimeScale = false;
    down->SetEnabled(false);
    auto* tilt = stroke->AddComponent<engine::TweenRotation>();
    // Starts from the same half turn that the object was given above, so enabling the tween
    // doesn't spin the hand.
    tilt->from = {0, 180, 0};
    tilt->to = {12, 180, 0};
    tilt->duration = 0.25f;
    tilt->ignoreTimeScale = false;
    tilt->SetEnabled(false);
    s.knifeStroke = stroke;
    // The hand point is a child of the stroke object, so the tweens carry it along while its own
    // local position stays free to be set.
    s.rightHandPoint = &e.CreateObject("ChopKnifeHand", &stroke->transform())->transform();
    GameObject* focus = e.CreateObject("BoardFocus", room);
    focus->transform().SetLocalPosition({x, kTop, 0.15f});
    s.boardFocus = &focus->transform();

    // The knife, blade forward from its handle.
    {
        // The box is 0.24 long and centred 0.06 ahead of the origin, so it runs from z -0.06 to
        // 0.18: the handle lies around the origin and the blade reaches forward from it.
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
        // Static, so the mesh is built on the first call and shared afterwards.
        static const MeshPtr round = MakeSphere(0.045f, 10, 16);
        o.AddComponent<engine::MeshFilter>()->SetSharedMesh(round);
        o.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(l.tomato);
        AddPart(e, &o.transform(), "TomatoStalk", MakeCylinder(0.006f, 0.004f, 0.015f, 6), p.cabinet, {0, 0.047f, 0});
        auto* food = o.AddComponent<FruitInfo>();
        food->sliceZScale = 0.2f;
        food->ingredientName = "Tomato";
        // The marker sits at z 0.045, the sphere's radius, right on the end of the tomato. As a
        // child it follows the tomato's scale: with z scaled to 0.6 it lies 0.027 from the centre,
        // still on the cut end.
        GameObject* end = e.CreateObject("SliceMarker", &o.transform());
        // Slices come off lying flat, so they settle where they fall.
        end->transform().SetLocalPosition({0, 0, 0.045f});
        food->sliceTrans = &end->transform();
        // Also a child at the end's z, so the knife's point moves inward with the cut end. It
        // stands 0.13 to the side along the tomato's x.
        GameObject* knifePoint = e.CreateObject("KnifePoint", &o.transform());
        knifePoint->transform().SetLocalPosition({0.13f, 0.03f, 0.045f});
        food->myKnifeIkPoint = &knifePoint->transform();
        // The function captures nothing and asks L() again, because it runs after BuildBoard has
        // returned and its locals are gone.
        food->Slice = engine::Template{"TomatoSlice", [](Engine& en) {
                                           const Looks& lk = L();
                                           static const MeshPtr disc = MakeCylinder(0.042f, 0.042f, 0.012f, 16);
                                           // The flesh is narrower than the skin but 1 mm thicker,
                                           // so it stands out 0.5 mm on each face. At equal
                                           // thickness the two faces would coincide and flicker.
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
            // Slot 12 of the in-hand points holds the chopped food. A shorter list gives a null
            // holder, and the model is still created and stored, just without that parent.
            Transform* holder = points.size() > 12 ? points[12].get() : nullptr;
            GameObject* model = e.CreateObject(leftHand ? "ChoppedTomatoLeft" : "ChoppedTomatoRight", holder);
            // Each slice is shifted and turned a little more than the one below, for a loose
            // stack: the last, k = 3, sits 0.03 across and 0.036 up, turned by 30 degrees.
            for (int k = 0; k < 4; ++k)
                AddPart(e, &model->transform(), "HeldSlice", MakeCylinder(0.04f, 0.04f, 0.01f, 14), l.tomato,
                        {0.01f * k, 0.012f * k, 0}, {0, 0, 10.0f * k});
            // Comes after the slices are added, so that they are moved to the layer along with
            // their parent.
            GeneralMethods::ChangeLayer(*model, Layers::Camera2, true);
            model->SetActive(false);
            (leftHand ? food->ChoppedObjectInPlayerLeftHand : food->ChoppedObjectInPlayerRightHand) = model;
        }
        s.tomato = t;
    }

    // The plate, which catches sauce too.
    {
        // The profile lists radius and height: out along the underside, up to the rim at 0.135,
        // then back inside to the centre at height 0.006. That gives the plate a thickness and an
        // upper face.
        GameObject* plate =
            AddPart(e, room, "Plate",
                    MakeLathe({{0, 0}, {0.1f, 0}, {0.135f, 0.018f}, {0.12f, 0.02f}, {0.09f, 0.006f}, {0, 0.006f}}, 28),
                    l.plate, {x + 0.02f, kTop, 0.75f});
        plate->SetTag(Tags::Dropable);
        Solid(plate, {0.26f, 0.012f, 0.26f}, {0, 0.006f, 0});
        // A 0.3 cube raised by half its height, so it stands on the plate and reaches up to where
        // the saucing hands hold the bottle, 0.3 above the counter.
        GameObject* catchZone =
            Trigger(e, &plate->transform(), "PlateSauceZone", {0, 0.15f, 0}, {0.3f, 0.3f, 0.3f}, kIgnoreRaycast);
        auto* spot = catchZone->AddComponent<SauceSpot>();
        // The blob gets its own copy of the material, so recolouring it for another sauce leaves
        // the ketchup bottle, which uses the original, as it is. It spans heights 0.007 to 0.011,
        // just clear of the plate's inner face at 0.006.
        GameObject* blob = AddPart(e, &plate->transform(), "SauceBlob", MakeCylinder(0.08f, 0.08f, 0.004f, 20),
                                   l.ketchup->Clone(), {0, 0.009f, 0});
        blob->SetActive(false);
        spot->blob = &blob->transform();
        s.plate = plate;
        s.sauceSpot = spot;
        // Saucing holds the bottle upside down over the plate.
        for (bool leftHand : {true, false}) {
            GameObject* point = e.CreateObject(leftHand ? "SauceLeftHand" : "SauceRightHand", room);
            // The two points lie 8 cm apart around the plate's middle, at z 0.71 for the left hand
            // and 0.79 for the right. They belong to the room, so they stay over the plate when
            // the player moves.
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
        // The tip of the bottle: the nozzle part is 0.03 long and centred at 0.195, so it ends at
        // 0.21. The stream and its triggers hang from here, and a change to the bottle's height
        // must move this too.
        nozzle->transform().SetLocalPosition({0, 0.21f, 0});
        GameObject* drops = e.CreateObject("SauceStream", &nozzle->transform());
        // A pitch of 90 turns the object's forward axis straight down, the way the drops should
        // fall.
        drops->AddComponent<HangDown>()->worldEuler = {90, 0, 0};
        Drops(drops, b.colour, 1.2f, 0.014f, 80.0f, 1.0f);
        drops->SetActive(false);
        sauce->StreamParticles = drops;
        for (bool second : {false, true}) {
            GameObject* t = Trigger(e, &nozzle->transform(), second ? "LeftSauceStream" : "SauceStreamTrigger",
                                    {0, 0, 0}, {0.03f, 0.4f, 0.03f}, kIgnoreRaycast);
            // Moved down by half its height, the box runs from the nozzle to 0.4 below it.
            // HangDown keeps it upright, so it stays under the nozzle even with the bottle turned
            // over.
            t->GetComponent<engine::BoxCollider>()->SetCenter({0, -0.2f, 0});
            t->AddComponent<HangDown>();
            t->SetActive(false);
            (second ? sauce->LeftStreamTrigger : sauce->StreamTrigger) = t;
        }
        // Ketchup comes first and mustard second. The list is appended to and not cleared, so
        // building the board twice into the same stations would double it.
        s.bottles.push_back(bottle);
    }
    // These targets hang on the body, unlike the saucing points over the plate, so they go with
    // the player and serve for squeezing anywhere.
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
    // The cream is centred at 0.1 and 0.01 thick, so its surface is at 0.105, a little below the
    // tub's rim at 0.12.
    GameObject* cream =
        AddPart(e, &tub->transform(), "IceCream", MakeCylinder(0.118f, 0.118f, 0.01f, 24), l.iceCream, {0, 0.1f, 0});
    cream->SetTag(Tags::ScoobFillingEnable);
    auto* fillZone = cream->AddComponent<engine::BoxCollider>();
    // Much taller than the cream itself: it spans 0.07 to 0.13 above the tub's base, just past the
    // rim, so the scoop meets it on reaching the mouth. Being a trigger, it doesn't push the scoop
    // back.
    fillZone->SetSize({0.22f, 0.06f, 0.22f});
    fillZone->SetIsTrigger(true);
    s.tub = tub;

    GameObject* bowl = AddPart(e, room, "Dessert Bowl", Bowl(0.05f, 0.1f, 0.06f), l.bowl, {x, kTop, -0.15f});
    DishWalls(bowl, 0.08f, 0.06f);
    // A 1 cm sheet across the mouth: 0.06 is the bowl's height and 0.2 is twice its rim radius, so
    // whatever drops into the bowl passes through it.
    Trigger(e, &bowl->transform(), "DessertBowlRim", {0, 0.06f, 0}, {0.2f, 0.01f, 0.2f});
    s.dessertBowl = bowl;

    Pickable* p = Item(e, room, "Scoop", {x - 0.05f, kTop + 0.02f, 0.3f}, {0.06f, 0.04f, 0.2f}, {0, 0, 0.05f});
    GameObject& o = p->gameObject();
    AddPart(e, &o.transform(), "ScoopHandle", MakeRoundedBox({0.02f, 0.015f, 0.12f}, 0.006f), l.scoop);
    AddPart(e, &o.transform(), "ScoopCup", Bowl(0.012f, 0.028f, 0.02f, 0.003f), l.scoop, {0, -0.005f, 0.08f},
            {0, 0, 0});
    // Starts hidden in the cup. It has the same radius, 0.026, as the falling ball below, so one
    // can take the other's place without a change in size; keep the two equal.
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
                                               // Slightly smaller than the visible ball, so balls
                                               // sink 2 mm into what they rest on and show no gap.
                                               b->AddComponent<engine::SphereCollider>()->SetRadius(0.024f);
                                               b->AddComponent<engine::Rigidbody>()->SetMass(0.05f);
                                               b->AddComponent<Ingredient>()->name = "Ice cream";
                                               return b;
                                           }};
    s.scoop = p;
    // The roll is mirrored between the hands, 95 and -95, so each turns the scoop over to its own
    // side.
    s.scoopRight = HandTarget(e, body, "ScoopRightHand", {0, 0, 95}, 0.4f);
    s.scoopLeft = HandTarget(e, body, "ScoopLeftHand", {0, 0, -95}, 0.4f);
}

// ----- the pizza

void BuildPizza(Engine& e, Transform* room, KitchenStations& s) {
    const Looks& l = L();
    const float x = kEastFront + 0.3f;
    s.pizzaFront = {{2.45f, 0, -1.15f}, 90.0f};
    // The disc is centred at 0.008 and 0.015 thick, so its underside is half a millimetre above
    // the counter and the two surfaces don't flicker.
    GameObject* pizza =
        AddPart(e, room, "Pizza", MakeCylinder(0.17f, 0.17f, 0.015f, 28), l.pizza, {x, kTop + 0.008f, -1.2f});
    Solid(pizza, {0.3f, 0.015f, 0.3f});
    // Centred close to the dough's upper face at 0.0075, so 2.5 mm of the sauce shows above it and
    // the rest is sunk in.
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
                                       // Half a turn is range enough, since a plain box looks the
                                       // same after 180 degrees. The turn is on the visible part
                                       // alone; the collider on the parent keeps its direction.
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
        // Both the resting place and the centre of the shake. The keys below hold whole positions,
        // not offsets, so the circle has to be built around this value.
        const Vec3 at{x - 0.02f, kTop + 0.26f, -1.2f + (left ? -0.03f : 0.03f)};
        point->transform().SetLocalPosition(at);
        auto clip = engine::AnimationClip::Create(left ? "ShakeLeft" : "ShakeRight");
        std::vector<engine::Vec3Key> keys;
        const float r = 0.07f;
        // Nine keys for eight steps: the last repeats the first, so the loop closes after 1.2 s.
        // The hand circles at radius 0.07 and bobs three times a round; at k = 2, a quarter turn,
        // the offset is (0, -0.02, 0.07).
        for (int k = 0; k <= 8; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 8.0f;
            keys.push_back(
                {0.15f * static_cast<float>(k), at + Vec3{r * std::cos(a), 0.02f * std::sin(3 * a), r * std::sin(a)}});
        }
        clip->SetPositionCurve("", keys);
        clip->wrapMode = engine::WrapMode::Loop;
        auto* shake = point->AddComponent<engine::Animator>();
        shake->AddState({"Shake", clip, 1.0f, true, 1.0f});
        // While this is off the point rests at the centre of the circle; once it runs, the first
        // key puts it 0.07 along x from there.
        shake->SetEnabled(false);
        (left ? s.spreadLeft : s.spreadRight) = &point->transform();
    }
}

}  // namespace salon::content::stations
