#pragma once
// Names what the hands aim at once: both pointers look from the middle of
// the screen, so they mostly rest on the same thing, and two labels saying
// the same word either side of the aim read as a stutter. When both name
// one thing, the word is shown once under the aim and the hands' own
// labels step aside; when they name different things, each hand shows its
// own. Sits on the walking controls, after the pointers have written.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace salon::content {

class AimLabels : public engine::Component {
public:
    engine::Ref<engine::Text> left, right, both;

    void LateUpdate() override;
};

}  // namespace salon::content
