#pragma once
#include "engine/core/Component.h"
#include "engine/backend/Draw.h"  // up the engine's modules
namespace engine {
class Piece : public engine::Component {};
}
