#pragma once
// Base of what a canvas draws (images, texts). The colour is the authored
// one; the tint is set by a selectable's colour transition and multiplies it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct DrawList2D;

class Graphic : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::Graphic; }
    Color color = Color::white();
    bool raycastTarget = true;

    const Color& tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }

    // Appends this graphic's triangles in screen pixels. `color` is the final
    // colour (authored colour, tint and canvas-group alpha).
    virtual void Populate(DrawList2D& out, const UIFrame& frame, const Color& color) = 0;
    // Whether a screen point falls on the graphic.
    virtual bool Raycast(Vec2 screenPoint, const UIFrame& frame) const;

    RectTransform* rectTransform() const;

private:
    Color tint_ = Color::white();
};

}  // namespace engine
