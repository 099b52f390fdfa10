/*
 * Lays a string out as textured glyph quads and draws them with an optional rim and caret.
 * Populate asks Layout for the result, which comes from a one-entry cache or from LayoutUncached.
 * The latter decodes the UTF-8, settles the size, breaks the lines, then places quads and caret
 * stops from the top line down. Positions stay in the element's own units, and only Populate
 * applies the screen map and colours, so moving or tinting an element needs no new layout.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList2D.h"

namespace engine {
namespace {

// The next line's `begin` may lie past this `end`: the spaces or newline between them belong to
// neither line and are not drawn.
struct Line {
    size_t begin = 0, end = 0;  // code point range, trailing spaces excluded from `width`
    float width = 0;
};

struct Laid {
    std::vector<Line> lines;
    float maxWidth = 0;
    float height = 0;
};

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

}  // namespace

FontPtr Text::resolvedFont() const {
    if (font) return font;
    return Font::Default(fontStyle == FontStyle::Bold);
}

const Text::LayoutResult& Text::Layout(const Rect& rect, float canvasScale) const {
    static const LayoutResult kNothing;
    FontPtr f = resolvedFont();
    if (!f || !f->valid()) return kNothing;
    // An unusable scale becomes 1. A NaN kept in the cache would also never equal itself, so every
    // call would lay the text out again.
    if (!(canvasScale > 0) || !std::isfinite(canvasScale)) canvasScale = 1;
    Cache& c = cache_;
    // A new field that affects the layout must join both this test and the copies below, or stale
    // results are returned. The font style is covered by the resolved font; colours, rim and caret
    // settings are absent because only Populate uses them.
    if (c.valid && c.text == text && c.font == f && c.fontSize == fontSize && c.minSize == minSize &&
        c.maxSize == maxSize && c.alignment == alignment && c.wrap == wrap && c.clip == clipVertically &&
        c.bestFit == bestFit && c.lineSpacing == lineSpacing && c.scale == canvasScale && c.rect == rect)
        return c.result;
    c.result = LayoutUncached(rect, canvasScale, f);
    c.valid = true;
    c.text = text;
    c.font = f;
    c.fontSize = fontSize;
    c.minSize = minSize;
    c.maxSize = maxSize;
    c.alignment = alignment;
    c.wrap = wrap;
    c.clip = clipVertically;
    c.bestFit = bestFit;
    c.lineSpacing = lineSpacing;
    c.scale = canvasScale;
    c.rect = rect;
    return c.result;
}

Text::LayoutResult Text::LayoutUncached(const Rect& rect, float canvasScale, const FontPtr& f) const {
    LayoutResult result;
    const std::u32string cps = DecodeUtf8(text);

    // Breaks the text into lines at a size; returns the pixel size used.
    auto breakLines = [&](int size, Laid& laid, int& px, float& k) {
        // Glyphs are fetched at a whole pixel size and k brings them back to canvas units: size 14
        // at scale 1.5 gives px = 21 and k = 14/21, about 0.667.
        px = std::clamp(static_cast<int>(std::lround(size * canvasScale)), 1, 1024);
        k = static_cast<float>(size) / static_cast<float>(px);
        Font::Metrics m = f->GetMetrics(px);
        laid = Laid{};
        auto advance = [&](char32_t c) {
            const Font::Glyph* g = f->GetGlyph(c == '\t' ? U' ' : c, px);
            return g ? g->advance * k : 0.0f;
        };
        size_t i = 0;
        // The `<=` gives a newline at the very end its own empty line: after "a\n", i is 2, equal
        // to the size, and one more pass adds that line.
        while (!cps.empty() && i <= cps.size()) {
            Line line;
            line.begin = i;
            float w = 0, wordEndWidth = 0;
            size_t lastBreak = std::u32string::npos;  // index of the space we could break at
            float widthAtBreak = 0;
            size_t j = i;
            bool hardBreak = false, wrapped = false;
            for (; j < cps.size(); ++j) {
                char32_t c = cps[j];
                if (c == '\n') {
                    hardBreak = true;
                    break;
                }
                float a = advance(c);
                // Requiring j > line.begin makes each line take at least one code point, however
                // narrow the rectangle; without it the loop could stop advancing. Spaces never
                // cause a wrap and may run past the edge.
                if (wrap && !IsSpace(c) && w + a > rect.width + 1e-3f && j > line.begin) {
                    if (lastBreak != std::u32string::npos) {
                        // With letters 10 wide, spaces 5 and a rectangle of 30, "ab cd" overflows
                        // at c (25 + 10). The line ends at index 2 with width 20, and the next
                        // begins at 3.
                        line.end = lastBreak;
                        line.width = widthAtBreak;
                        j = lastBreak;
                        // Skip the spaces the line broke at.
                        while (j < cps.size() && IsSpace(cps[j])) ++j;
                    } else {
                        line.end = j;  // a word longer than the line breaks anywhere
                        line.width = w;
                    }
                    wrapped = true;
                    break;
                }
                if (IsSpace(c)) {
                    // Only the first space of a run is remembered, so a line broken there ends
                    // right after its last word.
                    if (j == line.begin || !IsSpace(cps[j - 1])) {
                        lastBreak = j;
                        widthAtBreak = wordEndWidth;
                    }
                } else {
                    wordEndWidth = w + a;
                }
                w += a;
            }
            if (!wrapped) {
                line.end = j;
                line.width = wordEndWidth;
                laid.lines.push_back(line);
                laid.maxWidth = std::max(laid.maxWidth, line.width);
                if (hardBreak) {
                    i = j + 1;
                    continue;
                }
                break;
            }
            laid.lines.push_back(line);
            laid.maxWidth = std::max(laid.maxWidth, line.width);
            i = j;
        }
        float lineH = m.lineHeight * k * lineSpacing;
        // Line spacing applies only between lines: three lines take one ascender-to-descender
        // height plus two steps of lineH.
        laid.height =
            laid.lines.empty() ? 0 : (m.ascender - m.descender) * k + lineH * static_cast<float>(laid.lines.size() - 1);
        return m;
    };

    int size = std::max(1, fontSize);
    Laid laid;
    int px = 1;
    float k = 1;
    Font::Metrics m;
    if (bestFit) {
        int lo = std::max(1, std::min(minSize, maxSize)), hi = std::max(1, std::max(minSize, maxSize));
        // This smallest size stays in use when nothing fits, so the text can still overflow.
        size = lo;
        // The largest size whose lines fit the rectangle.
        while (lo <= hi) {
            // A binary search, which relies on larger sizes failing once a smaller one has failed.
            int mid = (lo + hi) / 2;
            Laid l;
            int p;
            float kk;
            breakLines(mid, l, p, kk);
            // Wrapped lines have already been broken to the width, so only their height is tested.
            bool fits = l.height <= rect.height + 1e-3f && (wrap ? true : l.maxWidth <= rect.width + 1e-3f);
            if (fits) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    m = breakLines(size, laid, px, k);
    result.fontSize = size;

    // This relies on TextAnchor listing three columns per row, top row first: MiddleRight is 5,
    // giving col = 2 and row = 1. Reordering the enum would break it.
    const int a = static_cast<int>(alignment);
    const int col = a % 3, row = a / 3;
    const float lineH = m.lineHeight * k * lineSpacing;
    const float top = rect.y + rect.height;
    // With y growing upwards, the block is placed by its top edge and the baselines step down from
    // there.
    float blockTop = row == 0   ? top
                     : row == 1 ? rect.y + rect.height * 0.5f + laid.height * 0.5f
                                : rect.y + laid.height;
    result.caretHeight = (m.ascender - m.descender) * k;
    result.stops.assign(cps.size() + 1, Vec2{});
    size_t stopped = 0;  // stops[0, stopped) are placed

    for (size_t li = 0; li < laid.lines.size(); ++li) {
        const Line& line = laid.lines[li];
        float baseline = blockTop - m.ascender * k - lineH * static_cast<float>(li);
        // Whole lines are dropped, with half a unit of tolerance. A dropped line still gets its
        // caret stops, but adds no quads, does not move the end caret and is not counted.
        const bool clipped =
            clipVertically && (baseline + m.descender * k < rect.y - 0.5f || baseline + m.ascender * k > top + 0.5f);
        float x = col == 0   ? rect.x
                  : col == 1 ? rect.x + (rect.width - line.width) * 0.5f
                             : rect.x + rect.width - line.width;
        const float bottom = baseline + m.descender * k;
        for (size_t i = line.begin; i < line.end; ++i) {
            result.stops[i] = {x, bottom};
            const Font::Glyph* g = f->GetGlyph(cps[i] == '\t' ? U' ' : cps[i], px);
            if (!g) continue;
            if (g->texture && !clipped)
                result.quads.push_back({{x + g->offset.x * k, baseline + g->offset.y * k, g->size.x * k, g->size.y * k},
                                        g->uv,
                                        g->texture});
            x += g->advance * k;
        }
        // The break after the line (spaces, a newline) and, on the last
        // line, the end of the text stand where the line ends.
        const size_t next = li + 1 < laid.lines.size() ? laid.lines[li + 1].begin : cps.size() + 1;
        for (size_t i = line.end; i < next && i < result.stops.size(); ++i) result.stops[i] = {x, bottom};
        stopped = std::max(stopped, std::min(next, result.stops.size()));
        if (clipped) continue;
        result.caret = {x, bottom};
        ++result.lineCount;
    }
    // With no line shown, the caret stands where a first line of zero width would, at the bottom
    // of that line.
    if (laid.lines.empty() || result.lineCount == 0) {
        float x = col == 0 ? rect.x : col == 1 ? rect.x + rect.width * 0.5f : rect.x + rect.width;
        result.caret = {x, blockTop - m.ascender * k + m.descender * k};
    }
    // Empty text has no line to place its single stop, so it takes the caret's position.
    for (size_t i = stopped; i < result.stops.size(); ++i) result.stops[i] = result.caret;
    return result;
}

void Text::Populate(DrawList2D& out, const UIFrame& frame, const Color& c) {
    if (text.empty() && !caretVisible_) return;
    const LayoutResult& l = Layout(frame.rect, frame.canvasScale);
    auto glyphs = [&](Vec2 shift, const Color& tint) {
        for (const GlyphQuad& q : l.quads) {
            out.UseTexture(q.texture, true);
            const Rect r{q.rect.x + shift.x, q.rect.y + shift.y, q.rect.width, q.rect.height};
            const Vec2 p[4] = {frame.toScreen.Apply({r.x, r.y}), frame.toScreen.Apply({r.x + r.width, r.y}),
                               frame.toScreen.Apply({r.x + r.width, r.y + r.height}),
                               frame.toScreen.Apply({r.x, r.y + r.height})};
            const Vec2 uv[4] = {{q.uv.x, q.uv.y},
                                {q.uv.x + q.uv.width, q.uv.y},
                                {q.uv.x + q.uv.width, q.uv.y + q.uv.height},
                                {q.uv.x, q.uv.y + q.uv.height}};
            out.AddQuad(p, uv, tint);
        }
    };
    if (c.a > 0) {
        if (outlineWidth > 0 && outlineColor.a > 0) {
            // The glyphs drawn eight times around their place make the rim;
            // it fades with its canvas group as the text does.
            Color rim = outlineColor;
            // The ratio isolates the fade from the text's own alpha: a colour of alpha 0.8 drawn
            // at 0.4 halves the rim's alpha. The test avoids dividing by zero.
            if (color.a > 0) rim.a *= Clamp01(c.a / color.a);
            // 0.7071 is about the square root of one half, so the diagonal copies lie as far out
            // as the straight ones.
            const float w = outlineWidth, d = outlineWidth * 0.7071f;
            const Vec2 around[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
            for (const Vec2& shift : around) glyphs(shift, rim);
        }
        glyphs({0, 0}, c);
    }
    if (caretVisible_ && l.caretHeight > 0) {
        out.UseTexture(nullptr, false);
        // The caret fades with its canvas group like the text does.
        Color cc = caretColor_;
        if (color.a > 0) cc.a *= Clamp01(c.a / color.a);
        // The fallback is the end of the last line shown, which differs from the last stop when
        // later lines are clipped.
        const Vec2 at = caretIndex_ >= 0 && static_cast<size_t>(caretIndex_) < l.stops.size()
                            ? l.stops[static_cast<size_t>(caretIndex_)]
                            : l.caret;
        Rect r{at.x, at.y, caretWidth_, l.caretHeight};
        const Vec2 p[4] = {frame.toScreen.Apply({r.x, r.y}), frame.toScreen.Apply({r.x + r.width, r.y}),
                           frame.toScreen.Apply({r.x + r.width, r.y + r.height}),
                           frame.toScreen.Apply({r.x, r.y + r.height})};
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        out.AddQuad(p, uv, cc);
    }
}

}  // namespace engine
