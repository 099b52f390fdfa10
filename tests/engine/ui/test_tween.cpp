/*
 * Plays tweens frame by frame and checks the property they drive, when they finish and how often
 * they report it. A play call sets the direction, each Step of the fixture moves the tween on, and
 * a subclass receives the eased factor together with a flag for the last step. The phases within a
 * test build on each other: each starts from the position, settings and finish count the last one
 * left, so they cannot be reordered freely.
 */
#include "UIFixture.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"

namespace engine {
namespace {

using TweenTest = UIFixture;

// Counts 60 steps to the second, so 0.25 s is 15 frames. Rounding keeps a product just under a
// whole number from losing a frame.
void RunFor(UIFixture& f, float seconds) {
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) f.Step();
}

TEST_F(TweenTest, PlaysOnRealTimeWhileStoppedAndFinishesOnce) {
    Canvas* c = CreateCanvas(e, "C");
    GameObject* panel = CreateUIObject(e, "Panel", &c->transform(), {100, 100});
    auto* tw = panel->AddComponent<TweenPosition>();
    tw->from = {0, -300, 0};
    tw->to = {0, 0, 0};
    tw->duration = 0.5f;
    int finished = 0;
    tw->onFinished.AddListener([&] { ++finished; });
    auto* rt = panel->GetComponent<RectTransform>();

    e.SetTimeScale(0);
    // Writes the start value at once; the check below runs before any step.
    tw->ResetToBeginning();
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, -300));
    tw->PlayForward();
    RunFor(*this, 0.25f);
    // 15 of 30 frames are done, half way from -300 to 0. At an even pace a frame moves 10 units,
    // so a single frame too many would show.
    EXPECT_NEAR(rt->anchoredPosition.y, -150, 1.0f);
    EXPECT_TRUE(tw->isPlaying());
    // That makes 33 frames where 30 are needed. The end value is compared exactly, so the last
    // step must land on it and not just near it.
    RunFor(*this, 0.3f);
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, 0));
    EXPECT_FALSE(tw->isPlaying());
    // Runs on well past the end to show that the finish is not reported again.
    RunFor(*this, 0.5f);
    EXPECT_EQ(finished, 1);

    tw->PlayReverse();
    RunFor(*this, 0.6f);
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, -300));
    EXPECT_EQ(finished, 2);

    // With a delay nothing moves until it has passed.
    tw->delay = 0.2f;
    tw->PlayForward();
    // 9 frames fall inside the delay of 12. The 36 that follow bring the total to 45, past the 42
    // that delay and duration need together.
    RunFor(*this, 0.15f);
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, -300));
    RunFor(*this, 0.6f);
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, 0));
    EXPECT_EQ(finished, 3);

    // A scaled-time tween stands still at time scale 0.
    tw->ignoreTimeScale = false;
    tw->delay = 0;
    tw->PlayReverse();
    RunFor(*this, 1);
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, 0));
    // The reverse play from above is still pending, so restoring the time scale is enough to let
    // it run.
    e.SetTimeScale(1);
    RunFor(*this, 0.6f);
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, -300));

    // Disabling stops it; playing enables it again.
    tw->ignoreTimeScale = true;
    tw->PlayForward();
    // Disabled before any step has run, so the position must still be the start value.
    tw->SetEnabled(false);
    RunFor(*this, 1);
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, -300));
    tw->PlayForward();
    EXPECT_TRUE(tw->enabled());
    RunFor(*this, 0.6f);
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, 0));
}

TEST_F(TweenTest, ScaleRotationAlphaAndStyles) {
    Canvas* c = CreateCanvas(e, "C");
    Image* img = CreateImage(e, "Img", &c->transform(), {10, 10});
    GameObject* go = &img->gameObject();

    auto* sc = go->AddComponent<TweenScale>();
    sc->from = {1, 1, 1};
    sc->to = {2, 2, 2};
    sc->duration = 0.5f;
    sc->style = Tween::Style::PingPong;
    int finished = 0;
    sc->onFinished.AddListener([&] { ++finished; });
    sc->PlayForward();
    // 30 frames take the pulse to its far end and the next 30 bring it back.
    RunFor(*this, 0.5f);
    EXPECT_NEAR(go->transform().localScale().x, 2, 0.05f);
    RunFor(*this, 0.5f);
    EXPECT_NEAR(go->transform().localScale().x, 1, 0.05f);
    EXPECT_TRUE(sc->isPlaying());  // a pulse never finishes
    EXPECT_EQ(finished, 0);
    // Stopped here, or the pulse would run on through the steps below.
    sc->SetEnabled(false);

    auto* rot = go->AddComponent<TweenRotation>();
    rot->to = {0, 0, 90};
    rot->duration = 0.25f;
    rot->PlayForward();
    RunFor(*this, 0.5f);
    EXPECT_NEAR(go->transform().localEulerAngles().z, 90, 0.01f);

    // Alpha drives the graphic, or the canvas group when there is one.
    auto* fade = go->AddComponent<TweenAlpha>();
    fade->from = 1;
    fade->to = 0;
    fade->duration = 0.1f;
    fade->PlayForward();
    RunFor(*this, 0.2f);
    EXPECT_FLOAT_EQ(img->color.a, 0);
    auto* group = go->AddComponent<CanvasGroup>();
    fade->from = 0;
    fade->to = 0.5f;
    // The first fade left the tween at its end, so it is taken back to the start before it plays
    // again.
    fade->ResetToBeginning();
    fade->PlayForward();
    RunFor(*this, 0.2f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    // The image keeps the 0 of the first fade: once a group is there, only the group is driven.
    EXPECT_FLOAT_EQ(img->color.a, 0);

    // Begin sets up a tween that is not there yet and plays it.
    GameObject* other = CreateUIObject(e, "Other", &c->transform(), {10, 10});
    auto* pos = Tween::Begin<TweenPosition>(*other, 0.1f);
    // The tween is already playing, but no step has run yet, so the new target still holds for the
    // whole run.
    pos->to = {5, 5, 0};
    RunFor(*this, 0.2f);
    EXPECT_EQ(other->GetComponent<RectTransform>()->anchoredPosition, Vec2(5, 5));
    // A second Begin returns the component already on the object and does not add another.
    EXPECT_EQ(Tween::Begin<TweenPosition>(*other, 0.1f), pos);
}

// A tween of another property needs only the hook.
class Recorder : public Tween {
public:
    // One entry per OnUpdate call: the eased factor and whether that was the last step.
    std::vector<std::pair<float, bool>> steps;
    float current = 0.25f, from = 0, to = 0;
    void SetStartToCurrentValue() override { from = current; }
    void SetEndToCurrentValue() override { to = current; }

protected:
    void OnUpdate(float f, bool finished) override { steps.push_back({f, finished}); }
};

TEST_F(TweenTest, SubclassesSeeEasedFactorsAndTheLastStep) {
    GameObject* go = e.CreateObject("Holder");
    auto* r = go->AddComponent<Recorder>();
    r->duration = 0.5f;
    r->method = Tween::Method::EaseInOut;
    r->SetStartToCurrentValue();
    EXPECT_FLOAT_EQ(r->from, 0.25f);
    r->PlayForward();
    RunFor(*this, 1);
    // 0.5 s at 60 frames is 30 updates; the other 30 frames of the run must add none.
    ASSERT_EQ(r->steps.size(), 30u);
    EXPECT_NEAR(r->steps[14].first, 0.5f, 0.01f);  // half way eased is half way
    // Index 2 is the third step, 3/30 = 0.1 without easing; the eased factor must stay below about
    // 0.067.
    EXPECT_LT(r->steps[2].first, 0.1f / 1.5f);     // slow at the start
    int last = 0;
    for (auto& s : r->steps) last += s.second;
    EXPECT_EQ(last, 1);
    EXPECT_TRUE(r->steps.back().second);
    EXPECT_FLOAT_EQ(r->steps.back().first, 1.0f);

    // A zero duration completes at the first step.
    r->steps.clear();
    r->duration = 0;
    r->PlayReverse();
    Step();
    ASSERT_EQ(r->steps.size(), 1u);
    // Playing in reverse heads for factor 0, so the single step reports 0 and not 1.
    EXPECT_EQ(r->steps[0], std::make_pair(0.0f, true));
}

}  // namespace
}  // namespace engine
