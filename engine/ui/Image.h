#pragma once
// A sprite (or a plain colour without one) drawn in its rectangle, whole or
// partly filled: a bar along an axis, or a wedge swept around a corner, an
// edge centre or the centre.

#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { kOriginLeft = 0, kOriginRight = 1 };
    enum OriginVertical { kOriginBottom = 0, kOriginTop = 1 };
    enum Origin90 { kOrigin90BottomLeft = 0, kOrigin90TopLeft, kOrigin90TopRight, kOrigin90BottomRight };
    enum Origin180 { kOrigin180Bottom = 0, kOrigin180Left, kOrigin180Top, kOrigin180Right };
    enum Origin360 { kOrigin360Bottom = 0, kOrigin360Right, kOrigin360Top, kOrigin360Left };

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to [0, 1]

    void Populate(DrawList2D& out, const UIFrame& frame, const Color& color) override;

    // The filled part of `rect` as a triangle list (three points each).
    static void FillTriangles(const Rect& rect, FillMethod method, int origin, bool clockwise, float amount,
                              std::vector<Vec2>& out);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
