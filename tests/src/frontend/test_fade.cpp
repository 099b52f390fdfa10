// The screen fader: per-frame alpha steps, its two events, the image it
// makes and removes, the wipe, and its scene singleton.
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "src/frontend/Fade.h"
#include "tests/src/support/GameTest.h"

namespace salon {
namespace {

// Starts fades on one fader, steps frames of a sixtieth of a second and checks the alpha reached,
// the images left under TempCanvas and two counters fed by the fade events. Alpha moves by a
// hundredth of the speed each frame, so speed 10 means 0.1, and the first step is taken inside the
// call itself. Measure counts the steps of a fade that runs undisturbed; the other tests
// interrupt, repeat or nest fades and check the state after a short run.
class FadeTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The events are static, so the counters can listen before any fader exists.
        Fade::OnFadedIn.AddListener([this] { ++fadedIn; });
        Fade::OnFadedOut.AddListener([this] { ++fadedOut; });
        e.Build([&] { fade = e.CreateObject("Fader")->AddComponent<Fade>(); });
        e.Step(1.0f / 60.0f);
    }

    // A full-screen image the scene hands the fader, at the given alpha.
    engine::Image* SceneImage(float alpha) {
        engine::Canvas* c = engine::CreateCanvas(e, "SceneCanvas");
        engine::Image* img =
            engine::CreateImage(e, "SceneFade", &c->transform(), {800, 600}, {}, engine::Color(0, 0, 0, alpha));
        fade->fImg = img;
        return img;
    }

    engine::GameObject* TempCanvas() const { return e.Find("TempCanvas"); }
    size_t FadeImages() const {
        engine::GameObject* c = TempCanvas();
        return c ? c->transform().children().size() : 0;
    }

    // Runs `op` and steps until `event` moves; returns how many alpha steps
    // were taken and on which frame the event came (0: never, within 400).
    struct Outcome {
        int steps = 0;
        int eventFrame = 0;
        // Stays at -1 if no image was ever sampled.
        float alpha = -1;
    };
    template <class Op>
    Outcome Measure(Op op, const int& event) {
        Outcome o;
        // Read before the operation, so a step taken inside the call is counted. With no image
        // yet, -1 differs from any real alpha, and the first sample of a new image counts as a
        // step.
        engine::Ref<engine::Image> img = fade->fImg;
        float last = img ? img->color.a : -1.0f;
        const int before = event;
        op();
        // Read again because a fade-in makes its own image. The reference turns empty when that
        // image is destroyed; sampling then stops and the last alpha seen is kept.
        img = fade->fImg;
        auto sample = [&] {
            if (!img) return;
            if (img->color.a != last) ++o.steps;
            last = o.alpha = img->color.a;
        };
        sample();
        for (int frame = 1; frame <= 400 && o.eventFrame == 0; ++frame) {
            e.Step(1.0f / 60.0f);
            sample();
            // Compared with the count from before the operation, so Measure also works after
            // earlier fades have raised the event.
            if (event != before) o.eventFrame = frame;
        }
        return o;
    }

    Fade* fade = nullptr;
    int fadedIn = 0;
    int fadedOut = 0;
};

TEST_F(FadeTest, BuildsATopMostOverlayAndRegistersItself) {
    EXPECT_EQ(Fade::Do.get(), fade);
    engine::GameObject* c = TempCanvas();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetComponent<engine::Canvas>()->sortingOrder, 1000);
    auto* scaler = c->GetComponent<engine::CanvasScaler>();
    EXPECT_EQ(scaler->uiScaleMode, engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution.x, 800.0f);
    EXPECT_EQ(scaler->referenceResolution.y, 600.0f);
}

TEST_F(FadeTest, SingleStepCountsMatchTheSpeeds) {
    // FadeIn(10): first step at once, exactly 1 after 10 steps, the event on
    // the following frame's check.
    Outcome in = Measure([&] { fade->FadeIn(10); }, fadedIn);
    // One step in the call and one in each of frames 1 to 9 make ten; frame 10 only raises the
    // event.
    EXPECT_EQ(in.steps, 10);
    EXPECT_EQ(in.eventFrame, 10);
    EXPECT_EQ(in.alpha, 1.0f);
    EXPECT_EQ(fadedIn, 1);
    EXPECT_EQ(FadeImages(), 1u);

    // FadeOut(10) after that: 9 steps, stopping just below 0.1.
    Outcome out = Measure([&] { fade->FadeOut(10); }, fadedOut);
    // Nine steps of 0.1 from 1 end a rounding error below 0.1, which is low enough to stop, so
    // there is no tenth step.
    EXPECT_EQ(out.steps, 9);
    EXPECT_EQ(out.eventFrame, 9);
    EXPECT_LT(out.alpha, 0.1f);
    EXPECT_GT(out.alpha, 0.0999f);
    EXPECT_EQ(fadedOut, 1);
    EXPECT_EQ(FadeImages(), 0u) << "the image the fade-in made is destroyed";
    EXPECT_EQ(fadedIn, 1);
}

TEST_F(FadeTest, SceneImageFadesOutInThirteenStepsAndStopsTakingTouches) {
    engine::Image* img = SceneImage(1.0f);
    Outcome out = Measure([&] { fade->FadeOut(7.5f); }, fadedOut);
    // Each step is 0.075. Twelve leave about 0.1, not yet below the limit, and the thirteenth
    // leaves 0.025.
    EXPECT_EQ(out.steps, 13);
    EXPECT_EQ(out.eventFrame, 13);
    EXPECT_NEAR(out.alpha, 0.025f, 1e-5f);
    EXPECT_EQ(fadedOut, 1);
    EXPECT_FALSE(img->raycastTarget);
    EXPECT_TRUE(img->gameObject().activeSelf()) << "the scene's own image is left in place";
}

TEST_F(FadeTest, ASecondFadeInReplacesTheFirstWithoutItsEvent) {
    fade->FadeIn(10);
    // About three frames, well short of the ten the fade needs, so it is still running when the
    // second one starts.
    Run(0.05f);
    engine::Ref<engine::Image> first = fade->fImg;
    fade->FadeIn(10);
    EXPECT_NE(fade->fImg.get(), first.get());
    EXPECT_NEAR(fade->fImg->color.a, 0.1f, 1e-6f) << "the new fade starts from a clear image";
    e.Step(1.0f / 60.0f);
    EXPECT_FALSE(first) << "the first image is gone at the end of the frame";
    EXPECT_EQ(FadeImages(), 1u);
    Run(0.5f);
    // Half a second is time enough for the second fade to finish, so the single event is its own.
    EXPECT_EQ(fadedIn, 1);
}

TEST_F(FadeTest, FadeOutInterruptingFadeInContinuesFromTheAlphaReached) {
    fade->FadeIn(10);
    for (int i = 0; i < 4; ++i) e.Step(1.0f / 60.0f);  // five steps: 0.5
    const float reached = fade->fImg->color.a;
    EXPECT_NEAR(reached, 0.5f, 1e-6f);
    fade->FadeOut(10);
    // The fade-out takes its first step at once from 0.5 to 0.4, with no jump to full alpha first.
    EXPECT_NEAR(fade->fImg->color.a, reached - 0.1f, 1e-6f);
    Run(0.5f);
    EXPECT_EQ(fadedIn, 0) << "a cancelled fade-in raises nothing";
    EXPECT_EQ(fadedOut, 1);
}

TEST_F(FadeTest, NothingToFadeOrWipeRaisesNoEvent) {
    // No fade-in has run and the scene gave no image, so there is nothing to fade.
    fade->FadeOut(10);
    Run(0.2f);
    EXPECT_EQ(fadedOut, 0);

    fade->FadeOutWithEffect1(1);
    Run(0.2f);
    EXPECT_TRUE(Logged("fimg is null"));

    // The wipe needs an image and a sprite. With the image now supplied, the missing sprite is
    // what stops it.
    SceneImage(1.0f);
    fade->FadeOutWithEffect1(1);
    Run(0.2f);
    EXPECT_TRUE(Logged("effect1 is null"));
    EXPECT_EQ(fadedOut, 0);
}

TEST_F(FadeTest, WipeEmptiesTheFillOverItsTime) {
    fade->effect1 = engine::Sprite::Create(std::make_shared<engine::Texture>(4, 4), {0, 0, 4, 4});
    // Speed 100 reaches full alpha in a single step, which gives the wipe an opaque image to work
    // on.
    fade->FadeIn(100);
    Run(0.1f);
    ASSERT_EQ(fadedIn, 1);
    engine::Ref<engine::Image> img = fade->fImg;
    fade->FadeOutWithEffect1(2);
    EXPECT_EQ(img->type, engine::Image::Type::Filled);
    EXPECT_EQ(img->sprite, fade->effect1);
    Run(1.0f);
    // Half of the two seconds has passed. A frame is worth about 0.008 of the fill, so the
    // tolerance allows for two frames either way.
    EXPECT_NEAR(img->fillAmount(), 0.5f, 0.02f);
    EXPECT_EQ(fadedOut, 0);
    Run(1.1f);
    EXPECT_EQ(fadedOut, 1);
    EXPECT_FALSE(img) << "the wipe removes the fade image";
}

TEST_F(FadeTest, AFadeInStartedFromTheFadedOutHandlerKeepsItsImage) {
    fade->FadeIn(50);
    Run(0.1f);
    Fade::OnFadedOut.AddListener([this] {
        // This relies on the fixture's own listener having counted first, so the count is already
        // 1 here. The check also keeps later fade-outs from starting yet another fade-in.
        if (fadedOut == 1) fade->FadeIn(50);
    });
    fade->FadeOut(50);
    Run(0.2f);
    ASSERT_GE(fadedOut, 1);
    // The fade-out that is just ending must clear away its own image and not the one the handler's
    // fade-in has made.
    EXPECT_EQ(FadeImages(), 1u);
    EXPECT_EQ(fadedIn, 2) << "the fade-in begun inside the handler completes";
}

TEST_F(FadeTest, UnusableSpeedsFinishAtOnceWithALogLine) {
    // A speed of zero would never move the alpha and a negative one would move it away from 1, so
    // neither could finish by stepping.
    for (float bad : {0.0f, -3.0f}) {
        const int before = fadedIn;
        fade->FadeIn(bad);
        Run(0.05f);
        EXPECT_EQ(fadedIn, before + 1) << bad;
        EXPECT_EQ(fade->fImg->color.a, 1.0f);
    }
    EXPECT_TRUE(Logged("Fade::FadeIn"));
}

TEST_F(FadeTest, TraceRecordsFadesAndEvents) {
    fade->FadeIn(50);
    Run(0.1f);
    auto lines = TraceOf("fade");
    // One line for the start and one for the event: the steps in between are not traced.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Has(lines[0], {{"op", "in"}, {"speed", 50}}));
    EXPECT_TRUE(Has(lines[1], {{"event", "OnFadedIn"}}));
}

TEST_F(FadeTest, ANextSceneFaderTakesOverOnlyOnceTheOldOneIsGone) {
    Fade* second = nullptr;
    e.Build([&] { second = e.CreateObject("Fader2")->AddComponent<Fade>(); });
    EXPECT_EQ(Fade::Do.get(), fade);
    e.Destroy(&fade->gameObject());
    e.Step(1.0f / 60.0f);
    // The second fader is still alive but does not step in when the first one goes; only a fader
    // created after that registers itself.
    EXPECT_EQ(Fade::Do, nullptr);
    Fade* third = nullptr;
    e.Build([&] { third = e.CreateObject("Fader3")->AddComponent<Fade>(); });
    EXPECT_EQ(Fade::Do.get(), third);
    (void)second;
}

}  // namespace
}  // namespace salon
