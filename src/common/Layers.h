#pragma once
// The named layers of the game, beside the engine's built-in ones. Objects
// lying in the world are on "Default"; what the hands carry moves to
// "Camera2", so the pointers and the hair tools can leave it out of their
// rays; kitchen items being worked are on "Camera1".

#include <string_view>

namespace salon {

struct Layers {
    static constexpr std::string_view Default = "Default";
    static constexpr std::string_view Camera1 = "Camera1";
    static constexpr std::string_view Camera2 = "Camera2";

    // Layer numbers; "Default" is the engine's layer 0.
    static constexpr int kDefault = 0;
    static constexpr int kCamera1 = 8;
    static constexpr int kCamera2 = 9;

    // Names the game's layers in the engine's table; harmless to repeat.
    // Also runs when the program loads.
    static void Register();
    // The layer number of a name, registering the game's layers first;
    // -1 for a name nobody defined.
    static int Index(std::string_view name);
};

}  // namespace salon
