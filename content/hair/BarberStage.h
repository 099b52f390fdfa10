#pragma once
// A customer's head in barber mode with the tools in hand: the camera looking
// at the head, the hair tools held below it with their cutting colliders,
// the touch dispatcher, and optionally a hairstyle. Scene builders place the
// same tools in the salon; tests and benchmarks cut hair on it directly.

#include <array>

#include "content/hair/HairStyleGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace salon {
class Instrument;
class InstrumentController;
class ExampleUseof_MeshCut;
class Scissor;
class Razor;
class Trimmer;
class FoamBrush;
class FoamChecker;
}  // namespace salon

namespace salon::content {

// The tag of the head's surface collider, the tools' working surface.
inline constexpr const char* kHeadSurfaceTag = "HeadSurface";

struct BarberStage {
    engine::Camera* camera = nullptr;
    engine::GameObject* head = nullptr;  // origin at the head's centre
    engine::GameObject* toolHolder = nullptr;
    Scissor* scissor = nullptr;
    Razor* razor = nullptr;
    Trimmer* trimmer = nullptr;
    FoamBrush* brush = nullptr;
    ExampleUseof_MeshCut* blade = nullptr;
    InstrumentController* controller = nullptr;
};

// Builds the stage: the head at the origin facing +z, the camera `distance`
// in front of it looking back at the face, each tool resting in its own
// corner of the view.
BarberStage BuildBarberStage(engine::Engine& engine, float distance = 0.45f);

// Swings the camera (with the tools it holds) around the head to look at a
// cutting side, a little from above: 0 the customer's left (-x), 1 right
// (+x), 2 front, 3 back.
void LookAtSide(BarberStage& stage, int side, float distance = 0.45f);

// Which of the stage's tools is shown in the hands; the others are hidden.
void ShowOnly(BarberStage& stage, Instrument* tool);

}  // namespace salon::content
