#pragma once
// The kitchen's screen: the walking controls and the messages of the play
// screen, the action buttons that stack up the right edge, each hand's knob
// and door buttons beside its pick button, the recipe card in the top left
// corner and the way back to the salon.

#include <vector>

#include "content/screen/GameScreen.h"

namespace salon::content {

struct KitchenScreen {
    GameScreen play;  // the shared parts: walking controls and messages

    engine::Button *crackEgg = nullptr, *chop = nullptr, *slice = nullptr, *endChop = nullptr, *pour = nullptr,
                   *endPour = nullptr, *scoop = nullptr, *endScoop = nullptr, *squeeze = nullptr, *endSqueeze = nullptr,
                   *sauce = nullptr, *endSauce = nullptr, *spread = nullptr, *endSpread = nullptr, *beat = nullptr,
                   *stopBeater = nullptr;
    engine::Button *rightKnob = nullptr, *leftKnob = nullptr, *rightDoor = nullptr, *leftDoor = nullptr;
    engine::Text *rightDoorLabel = nullptr, *leftDoorLabel = nullptr;
    engine::Button* salon = nullptr;  // back to the salon

    engine::GameObject* recipeCard = nullptr;
    std::vector<engine::Text*> recipeLines;
    std::vector<engine::GameObject*> recipeTicks;
};

KitchenScreen BuildKitchenScreen(engine::Engine& e);

}  // namespace salon::content
