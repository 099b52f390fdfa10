#pragma once
// The rectangle of a user-interface element, laid out inside its parent's
// rectangle by anchors, pivot, position and size, as common UI toolkits do.
// The object's Transform adds local rotation and scale about the pivot.
// Everything below a canvas is in canvas units; the canvas's scale factor
// turns them into screen pixels (origin bottom-left).

#include "engine/ui/UIBehaviour.h"
#include "engine/core/Math.h"

namespace engine {

// 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // This map after `o`.
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // False (and identity) when the map is singular (a zero scale).
    bool Inverse(Affine2D& out) const;
    static Affine2D Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Scale(float s) { return {s, 0, 0, s, 0, 0}; }
};

// Where an element is: its rectangle in its own space (the pivot at the
// origin) and the map from that space to screen pixels.
struct UIFrame {
    Rect rect;
    Affine2D toScreen;
    float canvasScale = 1;  // canvas units to pixels, for crisp text
};

class GameObject;

class RectTransform : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::Rect; }
    // Authored layout, in canvas units.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // Fills the parent (anchors 0..1, no size change, centred).
    void Stretch();
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    // Computed through the parent chain up to the canvas.
    UIFrame frame() const;
    Rect rect() const { return frame().rect; }
    // Corners in screen pixels, counter-clockwise from bottom-left.
    void GetWorldCorners(Vec2 out[4]) const;
    // Axis-aligned screen-pixel bounds of the corners.
    Rect screenRect() const;
    // The same of a frame already worked out.
    static Rect ScreenRectOf(const UIFrame& frame);
    bool ContainsScreenPoint(Vec2 p) const;

    // The frame of a child object inside its parent's frame. An object
    // without a RectTransform takes its parent's frame unchanged.
    static UIFrame ChildFrame(const UIFrame& parent, const GameObject& child);
    static UIFrame ChildFrame(const UIFrame& parent, const RectTransform* rt, const Transform& t);
    // The frame of any object below a canvas (the canvas itself covers the
    // screen). Without a canvas above, the screen at scale 1 is the root.
    static UIFrame FrameOf(const GameObject& obj);
    // FrameOf(obj).canvasScale alone: the scale of the top-most canvas above.
    static float CanvasScaleOf(const GameObject& obj);
    // The frame of a root canvas of the given scale: the whole screen.
    static UIFrame ScreenFrame(float scale);
};

}  // namespace engine
