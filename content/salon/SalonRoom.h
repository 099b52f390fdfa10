#pragma once
// The salon itself: the room with its floor, walls, windows and lights, the
// wide mirror over the styling counter, the barber chairs, the tool trolley,
// the apron stand and the waiting corner. Gameplay components are attached
// to what this returns by the scene builder; the room knows no game rules.

#include <vector>

#include "engine/core/Engine.h"

namespace salon::content {

// One styling station: the chair and the points the game needs on it.
struct ChairStation {
    engine::GameObject* chair = nullptr;      // the chair's root, facing the mirror (+z)
    engine::Transform* seat = nullptr;        // where a customer sits, facing the mirror
    engine::Transform* apronPoint = nullptr;  // the drop point over the customer's shoulders
    engine::GameObject* volume = nullptr;     // a box around the chair where the barber stands
    engine::Transform* standPoint = nullptr;  // behind the chair, where the walking player ends up
};

// The tools as they lie on the trolley; each is a root-level object so the
// hands can carry it away and put it back.
struct ToolSet {
    engine::GameObject* scissors = nullptr;
    engine::GameObject* razor = nullptr;
    engine::GameObject* trimmer = nullptr;
    engine::GameObject* foamBrush = nullptr;
    engine::GameObject* rackTop = nullptr;  // the trolley's mat, where a tool in hand is put down
    std::vector<engine::Transform*> homes;  // the rack slot of each tool, in the order above
};

struct SalonRoom {
    engine::GameObject* root = nullptr;
    std::vector<ChairStation> chairs;
    ToolSet tools;
    engine::GameObject* mirror = nullptr;
    engine::Transform* apronHanger = nullptr;  // where the apron of a customer hangs
    engine::GameObject* apronStand = nullptr;
    engine::Transform* playerStart = nullptr;  // the walking player's start, facing the chairs
    engine::GameObject* sun = nullptr;         // the directional light
};

// The room measures 12 by 10 units; the mirror wall is at +z, the entrance
// at -z. `chairCount` stations are placed along the mirror (1 to 4).
constexpr float kRoomWidth = 12.0f;
constexpr float kRoomDepth = 10.0f;
constexpr float kRoomHeight = 3.2f;
constexpr int kMaxChairs = 4;

SalonRoom BuildSalonRoom(engine::Engine& engine, int chairCount);

// The x of station `index` of `count` along the mirror.
float ChairX(int index, int count);

}  // namespace salon::content
