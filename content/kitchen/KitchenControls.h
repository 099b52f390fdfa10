#pragma once
// The names of the kitchen screen's controls that are looked up by name:
// the screen builder names them with these, and whoever finds a control on
// the screen (autoplay, the scene tests) uses the same ones.

namespace salon::content {

struct KitchenControls {
    static constexpr const char* CrackEgg = "CrackEggButton";
    static constexpr const char* Chop = "ChopButton";
    static constexpr const char* Slice = "SliceButton";
    static constexpr const char* EndChop = "EndChopButton";
    static constexpr const char* Pour = "PourButton";
    static constexpr const char* EndPour = "EndPourButton";
    static constexpr const char* Scoop = "ScoopButton";
    static constexpr const char* EndScoop = "EndScoopButton";
    static constexpr const char* Squeeze = "SqueezeButton";
    static constexpr const char* EndSqueeze = "EndSqueezeButton";
    static constexpr const char* Sauce = "SauceButton";
    static constexpr const char* EndSauce = "EndSauceButton";
    static constexpr const char* Spread = "SprinkleButton";
    static constexpr const char* EndSpread = "EndSprinkleButton";
    static constexpr const char* Beat = "BeatButton";
    static constexpr const char* StopBeater = "StopBeaterButton";
    static constexpr const char* RightKnob = "RightKnobButton";
    static constexpr const char* LeftKnob = "LeftKnobButton";
    static constexpr const char* RightDoor = "RightDoorButton";
    static constexpr const char* LeftDoor = "LeftDoorButton";
    static constexpr const char* BackToSalon = "BackToSalon";
    static constexpr const char* RecipeCard = "RecipeCard";
};

}  // namespace salon::content
