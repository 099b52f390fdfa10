/*
 * An empty base class: Piece derives from it directly, Shape through Piece.
 */
#pragma once
namespace engine {
class Component {};
}
