/*
 * Checks the shape of partly filled images, first as bare triangles and then as vertices in a draw
 * list. The geometry tests call Image::FillTriangles directly and measure the result: Area tells
 * how much is covered, Centroid on which side. Area also checks the winding, so a triangle turned
 * the wrong way fails in whichever test measures it. The last test goes through a canvas and the
 * UI system, where positions, texture coordinates and batches can be compared.
 */
#include "UIFixture.h"

namespace engine {
namespace {

// Half the cross product of two sides is a triangle's signed area, positive when
// counter-clockwise. A 200 x 100 rect cut in two gives a cross of 20000 per triangle, so 10000
// each and 20000 in all. Overlapping triangles count twice and show up as too large an area.
float Area(const std::vector<Vec2>& t) {
    float a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vec2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
        float cross = u.x * v.y - u.y * v.x;
        EXPECT_GE(cross, -1e-3f) << "triangle " << i / 3 << " is clockwise";
        a += cross * 0.5f;
    }
    return a;
}

// Averages the triangles' centres weighted by area, so the result does not depend on how the shape
// was cut up.
Vec2 Centroid(const std::vector<Vec2>& t) {
    Vec2 c;
    float a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vec2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
        float w = std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
        c += (t[i] + t[i + 1] + t[i + 2]) * (w / 3);
        a += w;
    }
    // An empty fill has no weight to divide by; the table skips the centroid for those cases.
    return a > 0 ? c / a : c;
}

TEST(ImageFill, AreaAndSideFollowTheMethod) {
    using M = Image::FillMethod;
    // A wide rect, so a fill that ignored the aspect would show.
    const Rect r{10, 20, 200, 100};
    struct Case {
        M method;
        int origin;
        bool clockwise;
        float amount;
        float area;     // fraction of the rect
        Vec2 centroid;  // fraction of the rect, or {-1, -1} to skip
    };
    // A centroid is the middle of the covered part: 0.3 from the right covers 0.7 to 1 across, so
    // 0.85, and 0.25 from the top covers 0.75 to 1 upwards, so 0.875.
    const Case cases[] = {
        {M::Horizontal, Image::kOriginLeft, true, 0.3f, 0.3f, {0.15f, 0.5f}},
        {M::Horizontal, Image::kOriginRight, true, 0.3f, 0.3f, {0.85f, 0.5f}},
        {M::Vertical, Image::kOriginBottom, true, 0.7f, 0.7f, {0.5f, 0.35f}},
        {M::Vertical, Image::kOriginTop, true, 0.25f, 0.25f, {0.5f, 0.875f}},
        // Radial wedges sweep an angle; at the diagonals and edge midpoints
        // the swept area equals the amount exactly.
        {M::Radial90, Image::kOrigin90BottomLeft, true, 0.5f, 0.5f, {1 / 3.f, 2 / 3.f}},   // from the top edge
        {M::Radial90, Image::kOrigin90BottomLeft, false, 0.5f, 0.5f, {2 / 3.f, 1 / 3.f}},  // from the right edge
        {M::Radial90, Image::kOrigin90TopRight, true, 0.5f, 0.5f, {2 / 3.f, 1 / 3.f}},
        {M::Radial180, Image::kOrigin180Bottom, true, 0.5f, 0.5f, {0.25f, 0.5f}},     // left half first
        {M::Radial180, Image::kOrigin180Left, false, 0.5f, 0.5f, {0.5f, 0.25f}},      // from straight down
        {M::Radial360, Image::kOrigin360Bottom, true, 0.25f, 0.25f, {0.25f, 0.25f}},  // bottom-left quarter
        {M::Radial360, Image::kOrigin360Bottom, false, 0.25f, 0.25f, {0.75f, 0.25f}},
        {M::Radial360, Image::kOrigin360Top, true, 0.5f, 0.5f, {0.75f, 0.5f}},
        {M::Radial360, Image::kOrigin360Right, true, 0.125f, 0.125f, {-1, -1}},
        {M::Radial360, Image::kOrigin360Left, false, 0.75f, 0.75f, {-1, -1}},
        {M::Radial360, Image::kOrigin360Bottom, true, 1.0f, 1.0f, {0.5f, 0.5f}},
        {M::Radial360, Image::kOrigin360Bottom, true, 0.0f, 0.0f, {-1, -1}},
        {M::Radial90, Image::kOrigin90BottomLeft, true, -3.0f, 0.0f, {-1, -1}},  // clamped
        {M::Horizontal, Image::kOriginLeft, true, NAN, 0.0f, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin << " cw "
                                          << c.clockwise << " amount " << c.amount);
        std::vector<Vec2> tris;
        Image::FillTriangles(r, c.method, c.origin, c.clockwise, c.amount, tris);
        // The helpers step in threes and would pass over a leftover vertex unseen, so the count is
        // checked first.
        ASSERT_EQ(tris.size() % 3, 0u);
        EXPECT_NEAR(Area(tris) / (r.width * r.height), c.area, 1e-3f);
        // The right area could still lie partly outside the rect. A NaN coordinate fails here too,
        // as it compares false with everything.
        for (Vec2 p : tris) {
            EXPECT_GE(p.x, r.x - 1e-3f);
            EXPECT_LE(p.x, r.x + r.width + 1e-3f);
            EXPECT_GE(p.y, r.y - 1e-3f);
            EXPECT_LE(p.y, r.y + r.height + 1e-3f);
        }
        if (c.centroid.x >= 0) {
            Vec2 g = Centroid(tris);
            EXPECT_NEAR((g.x - r.x) / r.width, c.centroid.x, 1e-3f);
            EXPECT_NEAR((g.y - r.y) / r.height, c.centroid.y, 1e-3f);
        }
    }
}

// Between the symmetric points a radial fill grows steadily with the amount.
TEST(ImageFill, RadialAreaGrowsWithTheAmount) {
    const Rect r{0, 0, 64, 64};
    for (auto m : {Image::FillMethod::Radial90, Image::FillMethod::Radial180, Image::FillMethod::Radial360}) {
        float prev = -1;
        // The direction alternates from one amount to the next, so the growth has to hold across
        // both.
        for (int i = 0; i <= 40; ++i) {
            std::vector<Vec2> t;
            Image::FillTriangles(r, m, 1, i % 2 == 0, i / 40.0f, t);
            float a = Area(t) / (64 * 64);
            EXPECT_GE(a, prev - 1e-4f);
            // The amount is an angle, not an area: 22.5 of 90 degrees is an amount of 0.25 but
            // covers about 0.207 of a square.
            EXPECT_NEAR(a, i / 40.0f, 0.15f);
            prev = a;
        }
    }
}

using ImageDraw = UIFixture;

TEST_F(ImageDraw, FilledAndSpriteImagesInTheDrawList) {
    Canvas* c = CreateCanvas(e, "C");
    auto tex = std::make_shared<Texture>(64, 32);
    Image* img = CreateImage(e, "Img", &c->transform(), {100, 100});
    // 32 pixels from x 16 of a 64 wide texture: u runs from 16/64 to 48/64.
    img->sprite = Sprite::Create(tex, {16, 0, 32, 32});
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->SetFillAmount(0.5f);

    DrawList2D dl;
    ui.BuildDrawList(dl);
    ASSERT_EQ(dl.batches.size(), 1u);
    EXPECT_EQ(dl.batches[0].texture, tex);
    EXPECT_FALSE(dl.batches[0].alphaTexture);
    float maxX = 0, maxU = 0;
    for (const Vertex2D& v : dl.vertices) {
        maxX = std::max(maxX, v.position.x);
        maxU = std::max(maxU, v.uv.x);
        EXPECT_GE(v.uv.x, 0.25f - 1e-5f);
    }
    EXPECT_NEAR(maxX, 400, 1e-3f);   // the left half of 350..450
    EXPECT_NEAR(maxU, 0.5f, 1e-5f);  // half of the sprite's 0.25..0.75

    // Preserving a square sprite's aspect in a wide rect keeps it square.
    img->type = Image::Type::Simple;
    img->preserveAspect = true;
    // The largest square in 200 x 100 is 100 wide and centred, so it starts at 350; a stretched
    // image would start at 300.
    img->gameObject().GetComponent<RectTransform>()->sizeDelta = {200, 100};
    dl.Clear();
    ui.BuildDrawList(dl);
    ASSERT_EQ(dl.vertices.size(), 4u);
    EXPECT_NEAR(dl.vertices[1].position.x - dl.vertices[0].position.x, 100, 1e-3f);
    EXPECT_NEAR(dl.vertices[0].position.x, 350, 1e-3f);

    // No sprite: plain colour, no texture; a fully transparent image draws nothing.
    img->sprite = nullptr;
    dl.Clear();
    ui.BuildDrawList(dl);
    EXPECT_EQ(dl.batches.at(0).texture, nullptr);
    img->color.a = 0;
    dl.Clear();
    ui.BuildDrawList(dl);
    EXPECT_TRUE(dl.vertices.empty());
}

}  // namespace
}  // namespace engine
