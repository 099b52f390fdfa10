#pragma once
// The salon's staff kitchen: a small tiled room with worktops along three
// walls, a staff table in the middle, a window and lights. The worktops are
// surfaces things can be put down on. The room knows no game rules; the
// scene builder puts the fixtures and props on it.
//
//   west worktop   the chopping board, with its drawer below
//   north worktop  the mixing corner, then the stove; the fridge stands
//                  in the north-east corner
//   east worktop   the ice-cream tub and the pizza
//
// The room is 7.2 by 6 units; +z is north, +x east.

#include "engine/core/Engine.h"
#include "engine/render/Material.h"

namespace salon::content {

struct KitchenPalette {
    engine::MaterialPtr floor, wall, tiles, worktop, cabinet, handle, steel, darkSteel, wood, glass, window, lampGlow,
        chrome, white, plastic;
};
const KitchenPalette& Kitchen();

// Where the worktops are.
constexpr float kWorktopHeight = 0.9f;
constexpr float kWorktopDepth = 0.6f;
constexpr float kWestFront = -3.0f;  // x of the west worktop's front edge
constexpr float kNorthFront = 2.4f;  // z of the north worktop's front edge
constexpr float kEastFront = 3.0f;   // x of the east worktop's front edge

struct KitchenRoom {
    engine::GameObject* root = nullptr;
    engine::Transform* playerStart = nullptr;
    engine::GameObject* sun = nullptr;
};

KitchenRoom BuildKitchenRoom(engine::Engine& e);

// A drawn box part with a solid collider of its size.
engine::GameObject* SolidBox(engine::Engine& e, engine::Transform* parent, const std::string& name,
                             const engine::MaterialPtr& m, const engine::Vec3& at, const engine::Vec3& size);

}  // namespace salon::content
