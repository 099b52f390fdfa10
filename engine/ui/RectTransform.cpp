/*
 * Works out where UI elements land on the screen. A frame pairs a rectangle in local units, with
 * the pivot at the origin, with a transform to screen pixels. FrameOf climbs from an object to its
 * top-most canvas, starts there with ScreenFrame and applies ChildFrame once per level on the way
 * back down. Corners, bounding boxes and hit tests are all derived from that frame, which is
 * computed anew on each call, so no cached layout has to be kept up to date.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

// `out` must be a different object, as the source entries are still read after `out` is first
// written. A transform that flattens the plane, such as a zero scale, gives the identity and
// false.
bool Affine2D::Inverse(Affine2D& out) const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
        out = Affine2D{};
        return false;
    }
    float id = 1.0f / det;
    out.a = d * id;
    out.b = -b * id;
    out.c = -c * id;
    out.d = a * id;
    // The inverse translation is the old one, negated and passed through the inverted matrix:
    // scale 2 with tx = 10 gives -5, so x = 10 maps back to 0.
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {};
    sizeDelta = {};
}

namespace {
// Zero, negative, tiny and non-finite scales become 1, because ScreenFrame divides by the result.
float UsableScale(float scale) { return scale > 1e-6f && std::isfinite(scale) ? scale : 1.0f; }
}  // namespace

float RectTransform::CanvasScaleOf(const GameObject& obj) {
    const Canvas* root = nullptr;
    // Goes on to the top of the hierarchy, so with nested canvases the outermost one sets the
    // scale, as in FrameOf.
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return UsableScale(root ? root->scaleFactor() : 1.0f);
}

UIFrame RectTransform::ScreenFrame(float scale) {
    scale = UsableScale(scale);
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    UIFrame f;
    // The screen in canvas units, centred on the origin. At 1920 by 1080 and scale 2 this is
    // {-480, -270, 960, 540}, and the transform below takes its corner (-480, -270) to pixel (0,
    // 0).
    f.rect = {-w * 0.5f / scale, -h * 0.5f / scale, w / scale, h / scale};
    f.toScreen = Affine2D::Translate({w * 0.5f, h * 0.5f}) * Affine2D::Scale(scale);
    f.canvasScale = scale;
    return f;
}

UIFrame RectTransform::ChildFrame(const UIFrame& parent, const GameObject& child) {
    return ChildFrame(parent, child.GetComponent<RectTransform>(), child.transform());
}

UIFrame RectTransform::ChildFrame(const UIFrame& parent, const RectTransform* rt, const Transform& t) {
    // An object without a RectTransform is transparent to layout: its children see the parent's
    // frame, and its own position, rotation and scale are ignored.
    if (!rt) return parent;
    const Rect& p = parent.rect;
    Vec2 amin{p.x + rt->anchorMin.x * p.width, p.y + rt->anchorMin.y * p.height};
    Vec2 amax{p.x + rt->anchorMax.x * p.width, p.y + rt->anchorMax.y * p.height};
    // sizeDelta is added to the span between the anchors. In an 800 by 600 parent, anchors 0 to 1
    // with a delta of -20 give 780 by 580; when the anchors coincide, the delta is the whole size.
    Vec2 size{amax.x - amin.x + rt->sizeDelta.x, amax.y - amin.y + rt->sizeDelta.y};
    Vec2 pivotPos{amin.x + (amax.x - amin.x) * rt->pivot.x + rt->anchoredPosition.x,
                  amin.y + (amax.y - amin.y) * rt->pivot.y + rt->anchoredPosition.y};
    UIFrame f;
    f.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    // The object's own rotation and scale turn the element about its pivot;
    // only their effect in the screen plane matters. Most elements are not
    // turned at all.
    const Quat& q = t.localRotation();
    const bool turned = q.x != 0 || q.y != 0 || q.z != 0;
    const Vec3 ex = turned ? q * Vec3(t.localScale().x, 0, 0) : Vec3(t.localScale().x, 0, 0);
    const Vec3 ey = turned ? q * Vec3(0, t.localScale().y, 0) : Vec3(0, t.localScale().y, 0);
    // The columns are the images of the local x and y axes with their z dropped, so a turn about x
    // or y shows up as foreshortening.
    Affine2D local{ex.x, ex.y, ey.x, ey.y, pivotPos.x, pivotPos.y};
    f.toScreen = parent.toScreen * local;
    f.canvasScale = parent.canvasScale;
    return f;
}

UIFrame RectTransform::FrameOf(const GameObject& obj) {
    // The chain from the top-most canvas down to the object, kept on the
    // stack for the depths a screen has: this runs for many elements a frame.
    struct Link {
        const Transform* t;
        const RectTransform* rt;
    };
    constexpr size_t kShallow = 32;
    Link shallow[kShallow];
    std::vector<Link> deep;
    size_t n = 0;
    const Canvas* root = nullptr;
    size_t rootIndex = 0;
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        const Link link{t, o.GetComponent<RectTransform>()};
        if (n < kShallow) {
            shallow[n] = link;
        } else {
            // On the 33rd level the first 32 links are copied over, so that `chain` is one
            // contiguous array either way.
            if (deep.empty()) deep.assign(shallow, shallow + kShallow);
            deep.push_back(link);
        }
        if (const Canvas* c = o.GetComponent<Canvas>()) {
            root = c;
            rootIndex = n;
        }
        ++n;
    }
    const Link* chain = deep.empty() ? shallow : deep.data();
    // Without a canvas above, the whole chain lays out inside the screen.
    UIFrame f = ScreenFrame(root ? root->scaleFactor() : 1.0f);
    // Index 0 is the object itself, so counting down goes from parent to child. The root canvas is
    // skipped because ScreenFrame already stands for it: for button 0, panel 1 and canvas 2, only
    // 1 and then 0 are applied.
    for (size_t i = root ? rootIndex : n; i-- > 0;) f = ChildFrame(f, chain[i].rt, *chain[i].t);
    return f;
}

UIFrame RectTransform::frame() const { return FrameOf(gameObject()); }

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    UIFrame f = frame();
    const Rect& r = f.rect;
    out[0] = f.toScreen.Apply({r.x, r.y});
    out[1] = f.toScreen.Apply({r.x + r.width, r.y});
    out[2] = f.toScreen.Apply({r.x + r.width, r.y + r.height});
    out[3] = f.toScreen.Apply({r.x, r.y + r.height});
}

Rect RectTransform::screenRect() const { return ScreenRectOf(frame()); }

Rect RectTransform::ScreenRectOf(const UIFrame& f) {
    const Rect& r = f.rect;
    const Vec2 c[4] = {f.toScreen.Apply({r.x, r.y}), f.toScreen.Apply({r.x + r.width, r.y}),
                       f.toScreen.Apply({r.x + r.width, r.y + r.height}), f.toScreen.Apply({r.x, r.y + r.height})};
    // A rotation can make any corner the extreme one, so all four are compared. A 2 by 2 square
    // turned by 45 degrees has a box about 2.83 wide.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::fmin(x0, p.x);
        x1 = std::fmax(x1, p.x);
        y0 = std::fmin(y0, p.y);
        y1 = std::fmax(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vec2 p) const {
    UIFrame f = frame();
    Affine2D inv;
    // An element flattened to nothing contains no point.
    if (!f.toScreen.Inverse(inv)) return false;
    return f.rect.Contains(inv.Apply(p));
}

}  // namespace engine
