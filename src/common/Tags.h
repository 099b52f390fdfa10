#pragma once
// The object-role tags of the game. Every object carries one tag, and the
// code reads the tag as the object's role (something the hands may take, a
// surface to drop on, a hand, ...). The names are defined here once; every
// subsystem uses these constants rather than spelling the strings again.

#include <string_view>

namespace salon {

struct Tags {
    static constexpr std::string_view Pickable = "Pickable";
    static constexpr std::string_view Picked = "Picked";
    static constexpr std::string_view Dropable = "Dropable";
    static constexpr std::string_view PickingHand = "PickingHand";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view Instrument = "Instrument";
    static constexpr std::string_view Brush = "Brush";
    static constexpr std::string_view LeftCut = "LeftCut";
    static constexpr std::string_view RightCut = "RightCut";
    static constexpr std::string_view UpCut = "UpCut";
    static constexpr std::string_view DownCut = "DownCut";
    static constexpr std::string_view Fridge = "Fridge";
    static constexpr std::string_view LiquidSurface = "LiquidSurface";
    static constexpr std::string_view LiquidStream = "LiquidStream";
    static constexpr std::string_view ScoobFillingEnable = "ScoobFillingEnable";
    static constexpr std::string_view Untagged = "Untagged";

    // Makes every role tag known to the engine. Tags are process-wide, so
    // once is enough; calling again is harmless. The game's objects call it
    // as they wake, and it also runs when the program loads, so a scene
    // builder may set these tags before any game component exists.
    static void Register();
};

}  // namespace salon
