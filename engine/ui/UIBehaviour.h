#pragma once
// Common base of the components the UI walk looks at, so the walk can sort
// an object's components with one cast each instead of one per kind.

#include "engine/core/Component.h"

namespace engine {

class UIBehaviour : public Component {
public:
    enum class Kind { Rect, Canvas, Group, Graphic, Selectable };
    virtual Kind uiKind() const = 0;
};

}  // namespace engine
