#pragma once
// Sprinkling an ingredient over a dish. The spread button moves the hand
// holding a spreadable container (the left first) to a fixed point above
// the dish; that point shakes, and pieces keep falling until the end button.
//
// The component sits on the arms object beside the hands controller.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace salon {

class ChefController;
class IngredientToSpread;

class IngredientSpread : public engine::Component {
public:
    engine::Ref<engine::Transform> LeftIkPos;
    engine::Ref<engine::Transform> RightIkPos;
    engine::Ref<IngredientToSpread> ingToSprd;
    engine::Ref<ChefController> myController;
    // The first holds the left position blend, the third the right one.
    engine::SequenceHandle one;
    engine::SequenceHandle two;
    engine::SequenceHandle three;
    engine::SequenceHandle four;
    bool spreading = false;

    void SpreadIngredients();
    void EndSpreading();

    void Awake() override;

private:
    IngredientToSpread* Held(bool left) const;
    engine::Sequence StartSpreading();
    void Shake(engine::Transform* point, bool on);
};

}  // namespace salon
