#pragma once
#include "engine/render/Piece.h"
namespace engine {
class Other {};
// A component through another one.
class Shape final : public Other, public Piece {};
}
