#pragma once
// A container of a sprinkled ingredient (grated cheese; the same object is a
// Pickable). While it spreads, a piece falls out every `delay` seconds; each
// piece falls for two seconds and then stays where it lies.

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/core/Sequence.h"

namespace salon {

class IngredientToSpread : public engine::Component {
public:
    engine::Template obj;  // one falling piece, with a physics body
    float delay = 0.5f;
    bool spreading = false;
    bool spreadedOnce = false;

    void Spread(bool status);
    void Drop();

private:
    engine::Sequence DropLoop();
    engine::SequenceHandle loop_;
    int dropped_ = 0;
};

}  // namespace salon
