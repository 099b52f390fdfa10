#pragma once
// A string drawn in its rectangle: aligned, wrapped at spaces (long words
// break anywhere), optionally shrunk to fit. The string is shown as given;
// nothing in it is interpreted as markup.

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    enum class FontStyle { Normal, Bold };

    std::string text;
    FontPtr font;  // null: the default font of the style
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool clipVertically = false;  // drop lines that leave the rectangle
    bool bestFit = false;         // shrink from maxSize down to minSize until it fits
    int minSize = 10;
    int maxSize = 40;
    float lineSpacing = 1.0f;
    // A rim of this colour around every glyph, this many canvas units wide,
    // so light text stays readable over light parts of the scene; none when
    // the width is 0 or the colour clear.
    Color outlineColor = Color::clear();
    float outlineWidth = 0;

    struct GlyphQuad {
        Rect rect;  // in the element's own space (canvas units)
        Rect uv;
        TexturePtr texture;
    };
    struct LayoutResult {
        std::vector<GlyphQuad> quads;
        Vec2 caret;  // end of the text, bottom of its line, own space
        // Where a caret before each code point stands (bottom of its line,
        // own space), and one more for the end: stops[i] is before code
        // point i. A code point a line broke at stands at that line's end.
        std::vector<Vec2> stops;
        float caretHeight = 0;
        int fontSize = 0;  // the size used (best fit may shrink it)
        int lineCount = 0;
    };
    // Lays the text out in `rect`, rasterising at `canvasScale` pixels per
    // unit. The result stays valid until the next layout of this text.
    const LayoutResult& Layout(const Rect& rect, float canvasScale) const;

    // A caret before code point `index` of the text (input fields); -1,
    // or an index past the end, puts it after the last character.
    void SetCaret(bool visible, Color color, float width, int index = -1) {
        caretVisible_ = visible;
        caretColor_ = color;
        caretWidth_ = width;
        caretIndex_ = index;
    }
    bool caretVisible() const { return caretVisible_; }
    int caretIndex() const { return caretIndex_; }

    void Populate(DrawList2D& out, const UIFrame& frame, const Color& color) override;

    FontPtr resolvedFont() const;

private:
    LayoutResult LayoutUncached(const Rect& rect, float canvasScale, const FontPtr& f) const;
    // The last layout and what it was made from: most texts do not change
    // between frames, and laying out is the costly part of drawing them.
    struct Cache {
        bool valid = false;
        std::string text;
        FontPtr font;
        int fontSize = 0, minSize = 0, maxSize = 0;
        TextAnchor alignment{};
        bool wrap = false, clip = false, bestFit = false;
        float lineSpacing = 0, scale = 0;
        Rect rect;
        LayoutResult result;
    };
    mutable Cache cache_;
    bool caretVisible_ = false;
    Color caretColor_ = Color::black();
    float caretWidth_ = 2;
    int caretIndex_ = -1;
};

}  // namespace engine
