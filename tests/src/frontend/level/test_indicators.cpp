// The off-screen indicator overlay: icons over targets in view, arrows at
// the screen edge toward targets outside it or behind the camera, and the
// add and remove operations the game uses.

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/frontend/indicators/OffScreenIndicator.h"
#include "tests/src/support/GameTest.h"

namespace salon {
namespace {

// Marks plain target objects on an indicator overlay, steps a frame so the overlay can place its
// images, then reads the result back through ViewOf. The first test also compares that answer with
// the image actually drawn, while the others follow the indicator count and the trace lines.
// Expected positions are computed from this width and height, so both must match the screen the
// test engine runs with.
constexpr float kW = 800, kH = 600;

class Indicators : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        e.Build([&] {
            engine::GameObject* cam = e.CreateObject("MainCamera");
            cam->SetTag("MainCamera");
            camera = cam->AddComponent<engine::Camera>();
            engine::Canvas* canvas = engine::CreateCanvas(e, "IndicatorCanvas", 2);
            engine::GameObject* ov = engine::CreateUIObject(e, "Indicators", &canvas->transform());
            ov->GetComponent<engine::RectTransform>()->Stretch();
            overlay = ov->AddComponent<OffScreenIndicator>();
            // Gives kinds 0 and 1 a style each. The last test uses kind 7 because it lies beyond
            // this list.
            overlay->styles.resize(2);
        });
    }
    engine::Transform* Target(const char* name, engine::Vec3 at) {
        engine::GameObject* t = e.CreateObject(name);
        t->transform().SetPosition(at);
        return &t->transform();
    }
    // Where the indicator's image is drawn, in screen pixels.
    engine::Vec2 DrawnAt(const engine::Transform* target) {
        // The image is found by its name, built from the target's name, so targets within one test
        // need different names.
        for (engine::Transform* child : overlay->transform().children())
            if (child->gameObject().name() == "Indicator " + target->gameObject().name()) {
                engine::Vec2 corners[4];
                child->gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
                // Corners 0 and 2 lie diagonally opposite, so their mean is the centre of the
                // image wherever its pivot sits.
                return (corners[0] + corners[2]) * 0.5f;
            }
        // With no matching image the answer is a point just off the screen, which fails the
        // position checks.
        return {-1, -1};
    }
    engine::Camera* camera = nullptr;
    OffScreenIndicator* overlay = nullptr;
};

TEST_F(Indicators, AnIconFloatsOverATargetInViewAndAnArrowPointsAtOneOutside) {
    // Positive z is ahead of the camera. FarRight, 50 across and 5 deep, is about 84 degrees off
    // the view axis and Above about 83, so both fall outside the view; BehindLeft has negative
    // depth.
    engine::Transform* ahead = Target("Ahead", {0, 0, 5});
    engine::Transform* right = Target("FarRight", {50, 0, 5});
    engine::Transform* behindLeft = Target("BehindLeft", {-3, 0, -5});
    engine::Transform* above = Target("Above", {0, 40, 5});
    for (engine::Transform* t : {ahead, right, behindLeft, above}) overlay->AddIndicator(t, 0);
    e.Step(1.0f / 60.0f);

    const auto a = overlay->ViewOf(ahead);
    EXPECT_TRUE(a.shown);
    EXPECT_TRUE(a.onScreen);
    EXPECT_NEAR(a.screenPoint.x, kW / 2, 1.0f);
    EXPECT_GT(a.screenPoint.y, kH / 2) << "a little above the target";
    EXPECT_NEAR(DrawnAt(ahead).x, a.screenPoint.x, 1.0f);
    EXPECT_NEAR(DrawnAt(ahead).y, a.screenPoint.y, 1.0f);

    struct Case {
        engine::Transform* target;
        float angle;  // degrees from +x, counter-clockwise
    };
    // BehindLeft guards against mirroring: dividing x by depth gives -3 / -5 = 0.6, which would
    // put the arrow on the right, while the target is to the left, at 180 degrees.
    for (const Case c : {Case{right, 0}, Case{behindLeft, 180}, Case{above, 90}}) {
        const auto v = overlay->ViewOf(c.target);
        EXPECT_TRUE(v.shown) << c.target->gameObject().name();
        EXPECT_FALSE(v.onScreen) << c.target->gameObject().name();
        // DeltaAngle compares around the circle, so an arrow at 359 degrees counts as one degree
        // away from 0.
        EXPECT_NEAR(std::fabs(engine::DeltaAngle(v.angle, c.angle)), 0.0f, 2.0f) << c.target->gameObject().name();
        // On the edge, inside the margin.
        const float m = overlay->edgeMargin;
        // One coordinate within a pixel of its margin line is enough, since an arrow on the left
        // or right edge may have any height.
        const bool onEdge = std::fabs(v.screenPoint.x - m) < 1 || std::fabs(v.screenPoint.x - (kW - m)) < 1 ||
                            std::fabs(v.screenPoint.y - m) < 1 || std::fabs(v.screenPoint.y - (kH - m)) < 1;
        EXPECT_TRUE(onEdge) << c.target->gameObject().name() << " at " << v.screenPoint.x << "," << v.screenPoint.y;
        EXPECT_NEAR(DrawnAt(c.target).x, v.screenPoint.x, 1.0f);
    }

    // Turning to face it turns the arrow into an icon.
    camera->transform().LookAt(*right);
    e.Step(1.0f / 60.0f);
    EXPECT_TRUE(overlay->ViewOf(right).onScreen);
    // The same turn of about 84 degrees carries Ahead out of view.
    EXPECT_FALSE(overlay->ViewOf(ahead).onScreen);
}

TEST_F(Indicators, AddingAndRemovingByTargetKindOrAll) {
    engine::Transform* a = Target("A", {0, 0, 5});
    engine::Transform* b = Target("B", {1, 0, 5});
    engine::Transform* c = Target("C", {2, 0, 5});
    overlay->AddIndicator(a, 0);
    overlay->AddIndicator(b, 1);
    overlay->AddIndicator(c, 1);
    overlay->AddIndicator(a, 1);
    EXPECT_EQ(overlay->count(), 3) << "marking a target again replaces its indicator";
    EXPECT_EQ(overlay->ViewOf(a).kind, 1);
    overlay->RemoveIndicator(b);
    EXPECT_EQ(overlay->count(), 2);
    EXPECT_FALSE(overlay->ViewOf(b).exists);
    overlay->AddIndicator(b, 0);
    // By now A and C are of kind 1, and B came back as kind 0, so B alone survives.
    overlay->RemoveIndicatorsOfKind(1);
    EXPECT_EQ(overlay->count(), 1);
    EXPECT_TRUE(overlay->ViewOf(b).exists);
    overlay->RemoveAllIndicators();
    EXPECT_EQ(overlay->count(), 0);
    // The count drops at once, but the image objects are checked only after a frame has passed.
    e.Step(1.0f / 60.0f);
    EXPECT_EQ(overlay->transform().childCount(), 0) << "their images go with them";

    overlay->AddIndicator(nullptr, 0);
    EXPECT_EQ(overlay->count(), 0);
    EXPECT_TRUE(Logged("without a target"));
    const auto traced = TraceOf("indicator");
    ASSERT_FALSE(traced.empty());
    EXPECT_TRUE(Has(traced.front(), {{"action", "added"}, {"target", "A"}, {"style", 0}}));
    // The last line is B's removal by RemoveAllIndicators, so the refused null target added no
    // trace line of its own.
    EXPECT_TRUE(Has(traced.back(), {{"action", "removed"}, {"target", "B"}, {"style", 0}}));
}

TEST_F(Indicators, AGoneTargetTakesItsIndicatorAndAHiddenOneIsNotShown) {
    engine::Transform* a = Target("A", {0, 0, 5});
    engine::Transform* b = Target("B", {0, 1, 5});
    overlay->AddIndicator(a, 0);
    overlay->AddIndicator(b, 7);  // a kind without a style borrows the first one's look
    b->gameObject().SetActive(false);
    e.Step(1.0f / 60.0f);
    EXPECT_FALSE(overlay->ViewOf(b).shown);
    EXPECT_TRUE(overlay->ViewOf(a).shown);
    e.Destroy(&a->gameObject());
    e.Step(1.0f / 60.0f);
    e.Step(1.0f / 60.0f);
    // The hidden B still counts: hiding a target only stops its indicator from showing, while
    // destroying it removes the indicator.
    EXPECT_EQ(overlay->count(), 1);
    EXPECT_EQ(CountTraced("indicator", {{"action", "removed"}, {"target", "A"}, {"why", "target gone"}}), 1);
}

}  // namespace
}  // namespace salon
