#pragma once
// Keeps a hand's aim line empty while the pointer rests on nothing: the
// play screen names only what a hand could act on, so a bare pointer shows
// no word at all. Sits beside the hand's pointer.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace salon {
class CrossHair;
}

namespace salon::content {

class QuietPointer : public engine::Component {
public:
    engine::Ref<CrossHair> pointer;

    // Runs after the pointer's first frame, which names its resting state.
    void Update() override;
};

}  // namespace salon::content
