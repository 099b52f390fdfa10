#include "UIFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void ExpectRect(const Rect& r, const Rect& want) {
    EXPECT_NEAR(r.x, want.x, 1e-3f);
    EXPECT_NEAR(r.y, want.y, 1e-3f);
    EXPECT_NEAR(r.width, want.width, 1e-3f);
    EXPECT_NEAR(r.height, want.height, 1e-3f);
}

using LayoutTest = UIFixture;

TEST_F(LayoutTest, AnchorsAndScalerAtSeveralScreenSizes) {
    Canvas* canvas = CreateCanvas(e, "Canvas");
    auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};
    scaler->matchWidthOrHeight = 0.5f;

    // A panel in the top-right corner, 10 units in from both edges.
    GameObject* panel = CreateUIObject(e, "Panel", &canvas->transform(), {100, 50}, {-10, -10});
    auto* prt = panel->GetComponent<RectTransform>();
    prt->anchorMin = prt->anchorMax = prt->pivot = {1, 1};
    // A child filling the panel less a 10-unit margin.
    GameObject* inner = CreateUIObject(e, "Inner", &panel->transform(), {-20, -20});
    inner->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    // A bar along the bottom, half the screen wide, centred.
    GameObject* bar = CreateUIObject(e, "Bar", &canvas->transform(), {0, 40}, {0, 5});
    auto* brt = bar->GetComponent<RectTransform>();
    brt->anchorMin = {0.25f, 0};
    brt->anchorMax = {0.75f, 0};
    brt->pivot = {0.5f, 0};

    struct Case {
        int w, h;
        float scale;
        Rect panel, inner, bar;
    };
    const float s = std::sqrt(2.0f);  // width doubled, height the same, matched half way
    const Case cases[] = {
        {800, 600, 1, {690, 540, 100, 50}, {700, 550, 80, 30}, {200, 5, 400, 40}},
        {1600, 1200, 2, {1380, 1080, 200, 100}, {1400, 1100, 160, 60}, {400, 10, 800, 80}},
        {1600,
         600,
         s,
         {1600 - 110 * s, 600 - 60 * s, 100 * s, 50 * s},
         {1600 - 100 * s, 600 - 50 * s, 80 * s, 30 * s},
         {400, 5 * s, 800, 40 * s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        ExpectRect(prt->screenRect(), c.panel);
        ExpectRect(inner->GetComponent<RectTransform>()->screenRect(), c.inner);
        ExpectRect(brt->screenRect(), c.bar);
    }

    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
    scaler->SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(LayoutTest, RotationAndScaleTurnAboutThePivot) {
    Canvas* canvas = CreateCanvas(e, "Canvas");
    GameObject* box = CreateUIObject(e, "Box", &canvas->transform(), {100, 20}, {0, 0});
    box->transform().SetLocalEulerAngles({0, 0, 90});
    box->transform().SetLocalScale({2, 1, 1});
    Rect r = box->GetComponent<RectTransform>()->screenRect();
    // 200 x 20 after scaling, turned a quarter: 20 wide, 200 tall, about the centre.
    ExpectRect(r, {390, 200, 20, 200});
    EXPECT_TRUE(box->GetComponent<RectTransform>()->ContainsScreenPoint({400, 290}));
    EXPECT_FALSE(box->GetComponent<RectTransform>()->ContainsScreenPoint({440, 300}));

    // A zero scale cannot be inverted: nothing is inside, nothing breaks.
    box->transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(box->GetComponent<RectTransform>()->ContainsScreenPoint({400, 300}));
}

// Drawing order: canvases by sorting order then creation, siblings in
// order, groups multiplying alpha, hidden things absent.
TEST_F(LayoutTest, DrawListOrderAndGroups) {
    Canvas* top = CreateCanvas(e, "Top", 5);
    Canvas* bottom = CreateCanvas(e, "Bottom", 0);
    Canvas* tie = CreateCanvas(e, "Tie", 5);  // same order as Top, made later: above it
    CreateImage(e, "T", &top->transform(), {10, 10}, {}, {1, 0, 0, 1});
    Image* b1 = CreateImage(e, "B1", &bottom->transform(), {10, 10}, {}, {0, 1, 0, 1});
    CreateImage(e, "B2", &bottom->transform(), {10, 10}, {}, {0, 0, 1, 1});
    Image* grouped = CreateImage(e, "G", &tie->transform(), {10, 10}, {}, {1, 1, 1, 1});
    grouped->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    CreateImage(e, "G child", &grouped->transform(), {10, 10}, {}, {1, 1, 0, 0.5f});

    auto colours = [&] {
        DrawList2D dl;
        ui.BuildDrawList(dl);
        std::vector<Color> out;
        for (size_t i = 0; i < dl.vertices.size(); i += 4) out.push_back(dl.vertices[i].color);
        return out;
    };
    std::vector<Color> want = {{0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 1, 1, 0.5f}, {1, 1, 0, 0.25f}};
    EXPECT_EQ(colours(), want);

    b1->transform().SetAsLastSibling();
    want = {{0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}, {1, 1, 1, 0.5f}, {1, 1, 0, 0.25f}};
    EXPECT_EQ(colours(), want);

    top->SetEnabled(false);
    b1->gameObject().SetActive(false);
    grouped->SetEnabled(false);  // its child still draws
    want = {{0, 0, 1, 1}, {1, 1, 0, 0.25f}};
    EXPECT_EQ(colours(), want);

    // A canvas made at run time joins in.
    top->SetEnabled(true);
    Canvas* later = CreateCanvas(e, "Later", -1);
    CreateImage(e, "L", &later->transform(), {10, 10}, {}, {0, 0, 0, 1});
    EXPECT_EQ(colours().front(), Color(0, 0, 0, 1));
    EXPECT_EQ(colours().size(), 4u);
}

}  // namespace
}  // namespace engine
