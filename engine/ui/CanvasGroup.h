#pragma once
// Settings for a subtree: alpha multiplies every element below, and the
// subtree can be made non-interactable or transparent to touches.

#include "engine/ui/UIBehaviour.h"

namespace engine {

class CanvasGroup : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::Group; }
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
