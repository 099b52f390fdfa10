#pragma once
// Types the current level's objective the first time its text is shown; the
// authored placeholder "O" marks a text that has not been typed yet.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Text;
}

namespace salon {

class ObjectiveTextPrint : public engine::Component {
public:
    engine::Ref<engine::Text> text1;
    std::vector<std::string> ObjectiveDialogues = {
        "Hello Kids! \nToday We are Going To Learn How To Bake Muffins.",
        "Hello Kids! \nToday We are Going To Learn How To Make Chocolate Chip Cookies.",
        "Hello Kids! \nToday We are Going To Learn How To Make Pancake.",
        "Hello Kids! \nToday We are Going To Learn How To Bake Doughnut Puffs.",
        "Hello Kids! \nToday We are Going To Learn How To Bake Cake.",
        "Hello Kids! \nToday We are Going To Learn How To Bake Cake.",
        "Provide Refueling Services In City.",
        "Two Planes Need Refueling. Refuel Both Planes One By One.\nHint: Use Map To Track There Locations.",
        "Pick Barrels From Navy HeadQuarter And  Provide One Collection Of Fuel Barrels On Each Ship In Sea Around "
        "Sea. \nHint: Barrels Location is Shown In Map.",
        "Provide Refueling Services In City.",
        "Level 11 Objective.",
        "Plane engines have stopped workin",
        "Level Objectives\n1: Take Off.\n2: Pass Through The Rings.\n 3: Landing.",
        "Level Objectives\n1: Take Off.\n2: Stunt.\n3: Landing.",
        "Level Objectives\n1: Take Off.\n2: Hijack.\n3: Landing.",
        "Level Objectives\n1: Take Off.\n2: Engine Failure.\n3: Eject.",
        "Level Objectives\n1: Control Plane.\n2: Weather Situation.\n3: Safe Landing.",
    };

    // Types objective `strIndex` (1-based, the level number) into text1.
    void GetString(int strIndex);

    void OnEnable() override;
    void OnDisable() override;

private:
    // The objective of a level, or null (with a log line) when there is none.
    const std::string* ObjectiveOf(int level) const;
    engine::Sequence TypeObjective(std::string line);
    engine::SequenceHandle typing_;
};

}  // namespace salon
