/*
 * Checks how laid-out text turns into quads and vertices: placement, rims, best fit, odd input and
 * a font that does not load. The tests read a text in two ways: Layout gives the quads and line
 * count of that text, while ui.BuildDrawList gives the vertices of all that is drawn. Vertices are
 * compared with the screen rect and quads with the local rect, so the two must not be mixed.
 * Fields of a text are changed in place between reads, and the next read has to reflect them.
 */
#include "UIFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

using TextTest = UIFixture;

// Starts inside out so that the first point sets all four sides: after Add({3, 5}) both x0 and x1
// are 3. With no points it stays inverted.
struct Bounds2 {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(Vec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
};

TEST_F(TextTest, GlyphQuadsStayInsideTheRect) {
    Canvas* c = CreateCanvas(e, "C");
    const std::string words = "The quick brown fox jumps over the lazy dog, then naps.";
    struct Case {
        TextAnchor align;
        int size;
        float scale;
        Vec2 rectSize;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 16, 1, {200, 120}},
        {TextAnchor::MiddleCenter, 18, 1, {160, 150}},
        {TextAnchor::LowerRight, 14, 2, {220, 100}},  // rasterised at twice the size
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.align));
        // The canvas is shared by the cases, so the scaler is added in the first round and only
        // given a new factor afterwards.
        auto* scaler = c->gameObject().GetComponent<CanvasScaler>();
        if (!scaler) scaler = c->gameObject().AddComponent<CanvasScaler>();
        scaler->scaleFactor = k.scale;
        Text* t = CreateText(e, "T", &c->transform(), words, k.rectSize, k.size);
        t->alignment = k.align;
        t->color = {0.2f, 0.3f, 0.4f, 1};
        Rect r = t->gameObject().GetComponent<RectTransform>()->screenRect();

        DrawList2D dl;
        ui.BuildDrawList(dl);
        // With nothing drawn the loops below would check nothing.
        ASSERT_FALSE(dl.batches.empty());
        for (const auto& b : dl.batches) EXPECT_TRUE(b.alphaTexture);
        Bounds2 bb;
        for (const Vertex2D& v : dl.vertices) {
            bb.Add(v.position);
            EXPECT_EQ(v.color, t->color);
        }
        const float slack = 2 * k.scale;  // glyph ink may overhang its advance a little
        EXPECT_GE(bb.x0, r.x - slack);
        EXPECT_LE(bb.x1, r.x + r.width + slack);
        EXPECT_GE(bb.y0, r.y - slack);
        EXPECT_LE(bb.y1, r.y + r.height + slack);
        auto l = t->Layout(t->gameObject().GetComponent<RectTransform>()->rect(), k.scale);
        // The text holds no newline, so a second line can only come from wrapping.
        EXPECT_GE(l.lineCount, 2);
        // Every visible character has a quad.
        size_t ink = 0;
        // The text is plain ASCII, so counting bytes counts characters: 55 in all, less 10 spaces,
        // leaves 45 quads.
        for (char ch : words) ink += ch != ' ';
        EXPECT_EQ(l.quads.size(), ink);
        // The alignment puts the block at its side of the rect.
        const int col = static_cast<int>(k.align) % 3, row = static_cast<int>(k.align) / 3;
        // The split into column and row relies on anchors numbered row by row, three to a row,
        // from the upper left: 4 gives column 1, row 1, and 8 gives column 2, row 2.
        if (col == 0) {
            EXPECT_NEAR(bb.x0, r.x, 3 * k.scale);
        }
        if (col == 2) {
            EXPECT_NEAR(bb.x1, r.x + r.width, 3 * k.scale);
        }
        // Y grows upwards, so the top row is measured at r.y + r.height. The tolerance is wider
        // than for the sides because ink need not fill the height of its line.
        if (row == 0) {
            EXPECT_NEAR(bb.y1, r.y + r.height, 6 * k.scale);
        }
        if (row == 2) {
            EXPECT_NEAR(bb.y0, r.y, 6 * k.scale);
        }
        if (row == 1) {
            EXPECT_NEAR((bb.y0 + bb.y1) / 2, r.y + r.height / 2, 6 * k.scale);
        }
        // The text must be gone before the next case, or its vertices would join that draw list
        // and widen the bounds.
        e.Destroy(&t->gameObject());
        Step();
    }
}

// An outlined text draws its rim under its glyphs: every glyph eight times
// in the rim colour, shifted by the width each way, then itself on top.
TEST_F(TextTest, AnOutlineRimsEveryGlyphBeneathIt) {
    Canvas* c = CreateCanvas(e, "C");
    Text* t = CreateText(e, "T", &c->transform(), "Level 1", {200, 60}, 20);
    t->color = Color::white();
    t->outlineColor = {0.1f, 0.1f, 0.1f, 0.8f};
    t->outlineWidth = 2;
    DrawList2D dl;
    ui.BuildDrawList(dl);
    const size_t glyphs = t->Layout(t->gameObject().GetComponent<RectTransform>()->rect(), 1).quads.size();
    ASSERT_EQ(glyphs, 6u);
    // The space has no quad, so "Level 1" gives 6 glyphs; at 4 vertices and 9 copies each that
    // makes 216 vertices.
    ASSERT_EQ(dl.vertices.size(), glyphs * 4 * 9);
    // The first 192 vertices must all be rim. Rims drawn glyph by glyph could cover the edge of
    // the glyph before.
    for (size_t i = 0; i < dl.vertices.size(); ++i)
        EXPECT_EQ(dl.vertices[i].color, i < glyphs * 4 * 8 ? t->outlineColor : t->color) << i;
    // The rim reaches out by its width on both sides.
    float rimLeft = 1e9f, inkLeft = 1e9f;
    for (size_t i = 0; i < dl.vertices.size(); ++i) {
        float& left = i < glyphs * 4 * 8 ? rimLeft : inkLeft;
        left = std::min(left, dl.vertices[i].position.x);
    }
    EXPECT_NEAR(inkLeft - rimLeft, 2.0f, 1e-3f);
    // No width, no rim.
    t->outlineWidth = 0;
    // Cleared so that the count below covers this build alone.
    dl.Clear();
    ui.BuildDrawList(dl);
    EXPECT_EQ(dl.vertices.size(), glyphs * 4);
}

TEST_F(TextTest, BestFitShrinksUntilItFits) {
    Canvas* c = CreateCanvas(e, "C");
    Text* t =
        CreateText(e, "T", &c->transform(), "A rather long message that cannot fit at the largest size", {150, 60}, 14);
    t->bestFit = true;
    t->minSize = 6;
    t->maxSize = 60;
    Rect r = t->gameObject().GetComponent<RectTransform>()->rect();
    auto l = t->Layout(r, 1);
    // Strictly below maxSize, which shows that the size really was reduced.
    EXPECT_LT(l.fontSize, 60);
    EXPECT_GE(l.fontSize, 6);
    for (const auto& q : l.quads) EXPECT_GE(q.rect.y, r.y - 2);
    // One size up would not fit.
    t->minSize = t->maxSize = l.fontSize + 1;
    // Best fit is switched off so that Layout takes fontSize as given, exactly one above the size
    // it chose.
    t->bestFit = false;
    t->fontSize = l.fontSize + 1;
    auto bigger = t->Layout(r, 1);
    float lowest = 1e9f;
    for (const auto& q : bigger.quads) lowest = std::min(lowest, q.rect.y);
    // The limit sits 4 above the bottom edge because a last line can be too tall for the rect
    // while its ink has not yet crossed the edge.
    EXPECT_LT(lowest, r.y + 4);
}

TEST_F(TextTest, Utf8NewlinesAndOddText) {
    Canvas* c = CreateCanvas(e, "C");
    Text* t = CreateText(e, "T", &c->transform(), "", {400, 200}, 20);
    Rect r = t->gameObject().GetComponent<RectTransform>()->rect();
    struct Case {
        std::string text;
        size_t quads;
        int lines;
    };
    // Spaces and newlines count no quad: the first text is 10 bytes and 7 characters but 6 quads.
    // Empty text has no lines at all, not one blank line.
    const Case cases[] = {
        {"h\xC3\xA9llo \xE2\x9C\x93", 6, 1},  // multi-byte characters are one glyph each
        {"a\nb\n\nc", 3, 4},                  // hard breaks, an empty line included
        {"<b>{0}%s</b>", 12, 1},              // shown as written
        {"\xFF\xFE", 2, 1},                   // invalid bytes show the replacement glyph
        {"", 0, 0},
    };
    // One Text takes each string in turn, so nothing of the previous layout may show in the next.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        t->text = k.text;
        auto l = t->Layout(r, 1);
        EXPECT_EQ(l.quads.size(), k.quads);
        EXPECT_EQ(l.lineCount, k.lines);
    }
    // A word longer than the line breaks inside the word.
    t->text = std::string(200, 'W');
    auto l = t->Layout(r, 1);
    EXPECT_GT(l.lineCount, 1);
    for (const auto& q : l.quads) EXPECT_LE(q.rect.x + q.rect.width, r.x + r.width + 2);
}

TEST_F(TextTest, MissingFontLogsAndDrawsNothing) {
    // Has to exist before the fonts are loaded, or a message logged during loading would be
    // missed.
    salon::testing::LogCapture log;
    Canvas* c = CreateCanvas(e, "C");
    for (int i = 0; i < 3; ++i) {
        Text* t = CreateText(e, "T", &c->transform(), "hello", {100, 40});
        t->font = Font::Load("/nonexistent/NoSuchFont.ttf");
    }
    DrawList2D dl;
    ui.BuildDrawList(dl);
    ui.BuildDrawList(dl);
    EXPECT_TRUE(dl.vertices.empty());
    // Three texts ask for the same path and the list is built twice, yet one message is expected:
    // a failure is reported neither per text nor per frame.
    EXPECT_EQ(log.Count("NoSuchFont.ttf"), 1) << log.Dump();
}

}  // namespace
}  // namespace engine
