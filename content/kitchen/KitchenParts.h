#pragma once
// The parts the kitchen's stations are built from: the looks of the food
// and the things, small shapes, colliders, pickable items, hand targets and
// drops, and the builders of the stations themselves. Only the kitchen's
// scene builders include it.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "content/kitchen/KitchenRoom.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace salon {
class ArmsRig;
class Pickable;
}  // namespace salon

namespace salon::content {

struct KitchenStations;

namespace stations {

inline constexpr float kTop = kWorktopHeight;
inline constexpr int kIgnoreRaycast = 2;

struct Looks {
    engine::MaterialPtr eggShell, yolk, albumen, milk, milkStream, flour, flourPack, jug, bowl, beaterBody, whisk,
        tomato, tomatoInside, knifeBlade, knifeHandle, plate, ketchup, mustard, capRed, capYellow, iceCream, tub, scoop,
        pizza, pizzaSauce, cheese, shaker, flame, burner, fridge, fridgeInside, drawer, batter, batterFading, cutlery;
};
// Made once, on first use.
const Looks& L();

// A strip that crosses itself, so a thin stream reads from every side; u
// runs from 0 at the bottom to 1 at the top.
engine::MeshPtr StreamStrip(float length, float width);
// An open cup or bowl turned about y: `rim` at `height`, `floor` at the bottom.
engine::MeshPtr Bowl(float floor, float rim, float height, float wall = 0.008f);
void Solid(engine::GameObject* o, engine::Vec3 size, engine::Vec3 centre = {});
engine::GameObject* Trigger(engine::Engine& e, engine::Transform* parent, const std::string& name, engine::Vec3 at,
                            engine::Vec3 size, int layer = 0);
// The floor and walls of a round dish as boxes around it, so what falls in
// stays in, and near the round of the dish.
void DishWalls(engine::GameObject* dish, float radius, float height);
// Something the hands can take: a trigger the hand touches, and a solid box
// it lies and falls with.
Pickable* Item(engine::Engine& e, engine::Transform* parent, const std::string& name, engine::Vec3 at,
               engine::Vec3 size, engine::Vec3 centre = {}, float yaw = 0.0f);
// A hand target of an action, hanging from the player's body, with the
// rotation tween that tilts the hand there.
engine::Transform* HandTarget(engine::Engine& e, engine::Transform* body, const std::string& name, engine::Vec3 tilt,
                              float seconds);
engine::ParticleSystem* Drops(engine::GameObject* o, engine::Color color, float speed, float size, float rate,
                              float gravity);

// The stations.
void BuildMixingCorner(engine::Engine& e, engine::Transform* room, engine::Transform* body, KitchenStations& s);
void BuildStove(engine::Engine& e, engine::Transform* room, KitchenStations& s);
void BuildFridge(engine::Engine& e, engine::Transform* room, KitchenStations& s);
void BuildDrawer(engine::Engine& e, engine::Transform* room, KitchenStations& s);
void BuildBoard(engine::Engine& e, engine::Transform* room, engine::Transform* body, const ArmsRig& hands,
                KitchenStations& s);
void BuildDessert(engine::Engine& e, engine::Transform* room, engine::Transform* body, KitchenStations& s);
void BuildPizza(engine::Engine& e, engine::Transform* room, KitchenStations& s);

}  // namespace stations
}  // namespace salon::content
