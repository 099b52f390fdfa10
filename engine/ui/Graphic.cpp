/*
 * Hit-tests a graphic by mapping the screen point back into its local frame, so rotated and scaled
 * elements are tested exactly.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

namespace engine {

bool Graphic::Raycast(Vec2 screenPoint, const UIFrame& frame) const {
    Affine2D inv;
    if (!frame.toScreen.Inverse(inv)) return false;
    return frame.rect.Contains(inv.Apply(screenPoint));
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

}  // namespace engine
