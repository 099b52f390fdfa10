/*
 * Plays clips on an engine stepped by hand and checks what they move and when their events fire,
 * then checks a component that turns at a constant rate. Time is scaled before it reaches a clip;
 * the position curve is sampled at the resulting time, and events run when a step crosses their
 * moment. Clips are played by name, so they must be added before Play. Callbacks may change the
 * animation that is calling them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Rotator.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"

using namespace engine;

namespace {

class Blades : public Component {
public:
    int snips = 0;
    void Snip() { ++snips; }
};

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        obj = engine.CreateObject("Scissor");
        blade = engine.CreateObject("Blade", &obj->transform());
        clip = AnimationClip::Create("open");
        // Values between the keys are interpolated linearly: y is twice the time, so 0.5 at 0.25
        // s.
        clip->SetPositionCurve("Blade", {{0.0f, {0, 0, 0}}, {1.0f, {0, 2, 0}}});
        for (float t : {0.0f, 0.5f, 1.0f}) clip->AddEvent(t, [this, t] { fired.push_back(t); });
        anim = obj->AddComponent<Animation>();
        anim->playAutomatically = false;
        anim->AddClip(clip);
    }
    Engine engine;
    Services services = InstallServices(engine, TestServiceSettings());
    GameObject *obj = nullptr, *blade = nullptr;
    AnimationClipPtr clip;
    Animation* anim = nullptr;
    std::vector<float> fired;
};

}  // namespace

TEST_F(AnimationTest, SamplesTheCurveInScaledTimeAndStopsAtTheEnd) {
    EXPECT_TRUE(anim->Play("open"));
    EXPECT_TRUE(anim->IsPlaying("open"));
    engine.Step(0.25f);
    EXPECT_NEAR(blade->transform().localPosition().y, 0.5f, 1e-5f);

    engine.SetTimeScale(0.0f);
    engine.Step(0.25f);
    EXPECT_NEAR(blade->transform().localPosition().y, 0.5f, 1e-5f);
    engine.SetTimeScale(1.0f);

    // 0.25 + 4 * 0.25 = 1.25 s overshoots the one-second clip, and the blade must stay at the last
    // key.
    for (int i = 0; i < 4; ++i) engine.Step(0.25f);
    EXPECT_NEAR(blade->transform().localPosition().y, 2.0f, 1e-5f);  // ends on its last frame
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->Play("closed"));
}

TEST_F(AnimationTest, EventsFireOnceWhenCrossed) {
    anim->Play("open");
    anim->Play("open");  // already playing: no rewind, no second start
    // 1.6 s in all, past the end of the clip, so the events at its very first and last moment are
    // included.
    for (int i = 0; i < 8; ++i) engine.Step(0.2f);
    EXPECT_EQ(fired, (std::vector<float>{0.0f, 0.5f, 1.0f}));

    // Looping: each pass fires its events once, also when one frame spans a pass.
    fired.clear();
    anim->GetState("open")->playback.wrapMode = WrapMode::Loop;
    anim->Play("open");
    engine.Step(0.3f);   // 0.0
    engine.Step(0.3f);   // 0.5
    engine.Step(0.3f);   // nothing at 0.9
    engine.Step(0.3f);   // 1.0, then 0.0 of the next pass (now at 0.2)
    engine.Step(0.25f);  // nothing at 0.45
    // 0.25 s at speed 8 is 2 s of clip time: from 0.45 this crosses 0.5, 1.0 and 0.0 twice over
    // and ends at 0.45 again.
    anim->GetState("open")->playback.speed = 8.0f;
    engine.Step(0.25f);  // two whole passes in one frame, from 0.45 to 0.45
    EXPECT_EQ(fired, (std::vector<float>{0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f}));
}

TEST_F(AnimationTest, BoundEventsAreDroppedWithTheirComponent) {
    auto* blades = obj->AddComponent<Blades>();
    auto snip = AnimationClip::Create("snip");
    snip->SetLength(0.5f);
    snip->wrapMode = WrapMode::Loop;
    snip->AddEvent(0.25f, bind(blades, &Blades::Snip), "Snip");
    anim->AddClip(snip);
    anim->Play("snip");
    EXPECT_FALSE(anim->IsPlaying("open"));
    // One second makes two passes of the 0.5 s clip, so Snip runs twice.
    for (int i = 0; i < 4; ++i) engine.Step(0.25f);
    EXPECT_EQ(blades->snips, 2);
    engine.Destroy(blades);
    for (int i = 0; i < 4; ++i) engine.Step(0.25f);  // must not call into freed memory
    EXPECT_TRUE(anim->IsPlaying("snip"));
}

TEST_F(AnimationTest, AnEventMayRemoveItsOwnClip) {
    auto once = AnimationClip::Create("once");
    // Removes the clip whose event is being run and adds another, so the animation's set of clips
    // changes in the middle of the step that crosses 0.1.
    once->AddEvent(0.1f, [this] {
        anim->RemoveClip("once");
        anim->AddClip(clip, "again");
    });
    once->SetLength(1.0f);
    anim->AddClip(once);
    anim->Play("once");
    engine.Step(0.2f);
    engine.Step(0.2f);
    EXPECT_EQ(anim->GetState("once"), nullptr);
    EXPECT_NE(anim->GetState("again"), nullptr);
}

TEST(Rotator, TurnsInScaledTimeAndStopsAtTimeScaleZero) {
    Engine engine;
    auto* needle = engine.CreateObject("MinuteNeedle")->AddComponent<Rotator>();
    needle->degreesPerSecond = {0, 0, 90};
    engine.Step(0.25f);
    engine.Step(0.25f);
    EXPECT_NEAR(needle->transform().localEulerAngles().z, 45.0f, 1e-3f);
    engine.SetTimeScale(0.0f);
    engine.Step(0.25f);
    EXPECT_NEAR(needle->transform().localEulerAngles().z, 45.0f, 1e-3f);
    engine.SetTimeScale(2.0f);
    // The first two steps gave 2 * 0.25 * 90 = 45 degrees and the frozen one nothing; at double
    // time this single step adds another 45.
    engine.Step(0.25f);
    EXPECT_NEAR(needle->transform().localEulerAngles().z, 90.0f, 1e-3f);
}
