#pragma once
// What stands on the kitchen's worktops, each thing with the components
// that make it work: the mixing corner (bowl, eggs, milk, flour, beater),
// the stove and its knobs, the fridge, the chopping board with its drawer,
// knife, tomato, plate and sauce bottles, the ice-cream tub with its scoop
// and dessert bowl, and the pizza with the cheese shaker.
//
// The hand targets that carriers, scoops and bottles are held at while
// they tip hang from the player's body, so they turn with the player.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"

namespace salon {
class Beater;
class EggBrokenShellReplace;
class HearthBurner;
class LiquidGrow;
class Mixable;
class OpenningObject;
class Pickable;
struct WalkingPlayer;
}  // namespace salon

namespace salon::content {

class MixingMeter;
class SauceSpot;
class StationZone;

// Where the player stands to work a station: the floor point and the
// heading (degrees) that faces it.
struct StandPoint {
    engine::Vec3 at;
    float yaw = 0.0f;
};

struct KitchenStations {
    // the mixing corner
    engine::GameObject* mixingBowl = nullptr;  // its origin is the middle of the bowl's floor
    LiquidGrow* milk = nullptr;
    Mixable* batter = nullptr;
    MixingMeter* meter = nullptr;
    std::vector<Pickable*> eggs;
    Pickable* jug = nullptr;
    Pickable* flour = nullptr;
    Beater* beater = nullptr;
    StandPoint mixing;
    // the stove
    std::vector<HearthBurner*> knobs;
    StandPoint stove;
    // the fridge
    OpenningObject* fridge = nullptr;
    StandPoint fridgeFront;
    // the chopping board
    OpenningObject* drawer = nullptr;
    Pickable* knife = nullptr;
    Pickable* tomato = nullptr;
    engine::GameObject* plate = nullptr;  // its origin is the middle of the plate
    SauceSpot* sauceSpot = nullptr;
    std::vector<Pickable*> bottles;  // ketchup first
    StationZone* boardZone = nullptr;
    engine::Transform* leftHandPoint = nullptr;   // chopping: the food hand's fixed point
    engine::Transform* rightHandPoint = nullptr;  // chopping: the knife hand's point
    engine::GameObject* knifeStroke = nullptr;    // carries the slice tweens
    engine::Transform* sauceLeft = nullptr;       // saucing: fixed hand points over the plate
    engine::Transform* sauceRight = nullptr;
    engine::Transform* boardFocus = nullptr;  // what the view looks at while working the board
    StandPoint board;
    // the dessert corner
    Pickable* scoop = nullptr;
    engine::GameObject* dessertBowl = nullptr;  // its origin is the middle of its floor
    engine::GameObject* tub = nullptr;
    StandPoint dessert;
    // the pizza
    Pickable* shaker = nullptr;
    engine::GameObject* pizza = nullptr;  // its origin is the middle of the base
    StationZone* pizzaZone = nullptr;
    engine::Transform* spreadLeft = nullptr;  // fixed hand points over the pizza, each with its shake
    engine::Transform* spreadRight = nullptr;
    StandPoint pizzaFront;
    // the hand targets of the scoop and bottle actions
    engine::Transform* scoopRight = nullptr;
    engine::Transform* scoopLeft = nullptr;
    engine::Transform* bottleRight = nullptr;
    engine::Transform* bottleLeft = nullptr;
};

KitchenStations BuildKitchenStations(engine::Engine& e, engine::Transform* room, const WalkingPlayer& player);

// The yolk a cracked egg lets fall: it drops into the bowl and grows to its size.
engine::Template YolkTemplate();

}  // namespace salon::content
