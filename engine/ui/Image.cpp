/*
 * Turns an image into textured triangles in screen pixels. Populate picks the texture area and the
 * drawn rectangle, then emits either one quad or the triangles FillTriangles gives for a partial
 * fill. FillTriangles works in the unit square and leaves wedges to RadialFan, which walks the
 * square's edge with ToBoundary. Texture coordinates come from each point's place in the final
 * rectangle, so a partial fill crops the sprite and does not squash it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList2D.h"

namespace engine {
namespace {

// Takes the nearest edge the ray meets: from (0.5, 0.5) at 0 degrees only the right edge counts, t
// = 0.5, and the result is (1, 0.5).
Vec2 ToBoundary(Vec2 c, float degrees) {
    // From a point of the unit square along a direction to the square's edge.
    Vec2 d{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
    float t = 1e9f;
    // The thresholds skip edges nearly parallel to the ray. From (0, 0) at 90 degrees the cosine
    // may come out as a tiny negative number, and the left edge would then give t = 0 and collapse
    // the wedge.
    if (d.x > 1e-6f) t = std::min(t, (1.0f - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    if (t > 1e8f) t = 0;
    Vec2 p = c + d * t;
    return {Clamp01(p.x), Clamp01(p.y)};
}

// A wedge of the unit square around c, from `start` degrees sweeping
// `sweep` degrees (dir +1 counter-clockwise, -1 clockwise), as a triangle
// fan: the boundary is followed through every corner inside the wedge.
void RadialFan(Vec2 c, float start, float sweep, float dir, std::vector<Vec2>& out) {
    std::vector<std::pair<float, Vec2>> boundary;
    boundary.push_back({0.0f, ToBoundary(c, start)});
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 k : corners) {
        Vec2 v = k - c;
        // A corner that is itself the centre has no direction from it and adds no area.
        if (v.sqrMagnitude() < 1e-10f) continue;
        float ang = std::atan2(v.y, v.x) * kRad2Deg;
        // How far the sweep has turned when it reaches this corner. Corners level with the start
        // or end are left out, since those two boundary points already stand for them.
        float rel = WrapAngle((ang - start) * dir);
        if (rel > 1e-4f && rel < sweep - 1e-4f) boundary.push_back({rel, k});
    }
    boundary.push_back({sweep, ToBoundary(c, start + dir * sweep)});
    // Only the corners between the two end points are sorted; the first and last entries must stay
    // in place for the fan to close properly.
    std::sort(boundary.begin() + 1, boundary.end() - 1, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i + 1 < boundary.size(); ++i) {
        Vec2 a = boundary[i].second, b = boundary[i + 1].second;
        // Counter-clockwise triangles whatever the sweep direction.
        if (dir > 0) {
            out.insert(out.end(), {c, a, b});
        } else {
            out.insert(out.end(), {c, b, a});
        }
    }
}

}  // namespace

// NaN and both infinities count as empty, so positive infinity gives 0, not 1.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? Clamp01(amount) : 0.0f; }

void Image::FillTriangles(const Rect& r, FillMethod method, int origin, bool clockwise, float amount,
                          std::vector<Vec2>& out) {
    amount = std::isfinite(amount) ? Clamp01(amount) : 0.0f;
    if (amount <= 0.0f) return;
    // Work in the unit square, so a wedge cuts the rectangle's diagonals
    // where the amount says whatever its aspect; map to the rect at the end.
    std::vector<Vec2> unit;
    auto quad = [&](float x0, float y0, float x1, float y1) {
        unit.insert(unit.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
    };
    if (amount >= 1.0f) {
        quad(0, 0, 1, 1);
    } else if (method == FillMethod::Horizontal) {
        if (origin == kOriginRight) quad(1 - amount, 0, 1, 1);
        else quad(0, 0, amount, 1);
    } else if (method == FillMethod::Vertical) {
        if (origin == kOriginTop) quad(0, 1 - amount, 1, 1);
        else quad(0, 0, 1, amount);
    } else {
        Vec2 c;
        float lo = 0, span = 360;
        float start = 0, dir = clockwise ? -1.0f : 1.0f;
        // Wraps any integer into 0 to 3, negatives included, so the tables below are never read
        // out of range: -1 becomes 3 and 5 becomes 1.
        int o = ((origin % 4) + 4) % 4;
        if (method == FillMethod::Radial90) {
            static const Vec2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float los[4] = {0, 270, 180, 90};
            c = centres[o];
            lo = los[o];
            span = 90;
        } else if (method == FillMethod::Radial180) {
            static const Vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float los[4] = {0, 270, 180, 90};
            c = centres[o];
            lo = los[o];
            span = 180;
        } else {
            static const float starts[4] = {270, 0, 90, 180};
            c = {0.5f, 0.5f};
            start = starts[o];
        }
        // `lo` is the low end of the angles that face into the square, so a clockwise sweep has to
        // begin at the high end: 90 degrees for the bottom-left corner.
        if (method != FillMethod::Radial360) start = clockwise ? lo + span : lo;
        RadialFan(c, start, amount * span, dir, unit);
    }
    out.reserve(out.size() + unit.size());
    for (Vec2 u : unit) out.push_back({r.x + u.x * r.width, r.y + u.y * r.height});
}

void Image::Populate(DrawList2D& out, const UIFrame& frame, const Color& color) {
    Rect r = frame.rect;
    // Written as negated comparisons so that a NaN size is rejected too; the divisions by width
    // and height below rely on this.
    if (!(r.width > 0) || !(r.height > 0) || color.a <= 0.0f) return;
    Rect uv{0, 0, 1, 1};
    TexturePtr tex;
    if (sprite && sprite->texture && sprite->texture->width() > 0 && sprite->texture->height() > 0) {
        tex = sprite->texture;
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        uv = {sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw, sprite->rect.height / th};
        if (preserveAspect && sprite->rect.width > 0 && sprite->rect.height > 0) {
            // Shrink to the sprite's aspect, keeping the pivot where it was.
            float aspect = sprite->rect.width / sprite->rect.height;
            // The frame's rectangle has the pivot at its origin, so the pivot fraction can be read
            // back from it. A square sprite in a 200 by 100 rectangle with a centred pivot ends up
            // as {-50, -50, 100, 100}.
            Vec2 pivotFrac{-r.x / r.width, -r.y / r.height};
            float w = r.width, h = r.height;
            if (w / h > aspect) w = h * aspect;
            else h = w / aspect;
            r = {-pivotFrac.x * w, -pivotFrac.y * h, w, h};
        }
    }
    out.UseTexture(tex, false);
    auto uvOf = [&](Vec2 p) {
        return Vec2{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height};
    };
    if (type == Type::Simple || fillAmount_ >= 1.0f) {
        const Vec2 local[4] = {
            {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
        Vec2 p[4], t[4];
        for (int i = 0; i < 4; ++i) {
            p[i] = frame.toScreen.Apply(local[i]);
            t[i] = uvOf(local[i]);
        }
        out.AddQuad(p, t, color);
        return;
    }
    std::vector<Vec2> tris;
    FillTriangles(r, fillMethod, fillOrigin, fillClockwise, fillAmount_, tris);
    if (tris.empty()) return;
    std::vector<Vertex2D> verts;
    std::vector<uint32_t> idx;
    verts.reserve(tris.size());
    idx.reserve(tris.size());
    for (Vec2 p : tris) {
        idx.push_back(static_cast<uint32_t>(verts.size()));
        verts.push_back({frame.toScreen.Apply(p), uvOf(p), color});
    }
    out.AddTriangles(verts, idx);
}

}  // namespace engine
