/*
 * Steps a timeline by hand and checks what it does to a walking object, a shown object and a list
 * of events. The fixture lays a 2 second walk from 0.5 and an activation span from 1 to 2, so one
 * run lasts 2.5 seconds and steps of 0.25 land on those boundaries. The walk's own event and the
 * director's stopped event append to the same list, which records their order as well as their
 * number. The tests cover a full run, rewinding, stopping, the wrap modes, and switching the
 * director's object off and on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"

using namespace engine;

namespace {

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        actor = engine.CreateObject("Customer");
        prop = engine.CreateObject("Flowers");
        // Hidden before playing, so that Revert has a state to return to that differs from the
        // shown span.
        prop->SetActive(false);
        walk = AnimationClip::Create("walk");
        walk->SetPositionCurve("", {{0.0f, {0, 0, 0}}, {2.0f, {0, 0, 4}}});
        walk->AddEvent(1.0f, [this] { events.push_back("halfway"); });

        GameObject* cut = engine.CreateObject("CutScene");
        director = cut->AddComponent<PlayableDirector>();
        director->playOnAwake = false;
        // The negative length makes the span as long as the clip, 2 seconds.
        director->AddAnimationTrack(actor).clips.push_back({0.5f, -1.0f, walk});  // 0.5 .. 2.5
        auto& show = director->AddActivationTrack(prop);
        show.clips.push_back({1.0f, 1.0f});  // shown 1 .. 2
        show.postPlayback = ActivationPostPlayback::Revert;
        director->stopped.AddListener([this] { events.push_back("stopped"); });
    }
    float z() const { return actor->transform().position().z; }

    // Must stay above services, whose initialiser uses it: members are built in declaration order.
    Engine engine;
    Services services = InstallServices(engine, TestServiceSettings());
    GameObject *actor = nullptr, *prop = nullptr;
    AnimationClipPtr walk;
    PlayableDirector* director = nullptr;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(DirectorTest, PlaysTracksToTheEndAndRaisesStoppedOnce) {
    EXPECT_DOUBLE_EQ(director->duration(), 2.5);
    director->Play();
    EXPECT_EQ(director->state(), PlayState::Playing);
    engine.Step(0.25f);
    EXPECT_NEAR(director->time(), 0.25, 1e-6);
    EXPECT_FLOAT_EQ(z(), 0.0f);  // before the clip starts
    engine.Step(0.25f);
    engine.Step(0.25f);
    // Director time 0.75 is clip time 0.25, and 4 units in 2 seconds gives z = 0.5.
    EXPECT_NEAR(z(), 0.5f, 1e-5f);
    engine.Step(0.25f);
    EXPECT_TRUE(prop->activeSelf());

    director->Pause();
    engine.Step(0.25f);
    EXPECT_NEAR(director->time(), 1.0, 1e-6);
    director->Resume();

    // From 1.0 these add 2 seconds, passing the end at 2.5, so the run finishes inside the loop.
    for (int i = 0; i < 8; ++i) engine.Step(0.25f);
    EXPECT_EQ(director->state(), PlayState::Stopped);
    EXPECT_EQ(director->time(), 0.0);
    EXPECT_NEAR(z(), 4.0f, 1e-5f);     // the last pose stays
    EXPECT_FALSE(prop->activeSelf());  // reverted to how it was before playing
    EXPECT_EQ(events, (std::vector<std::string>{"halfway", "stopped"}));
}

TEST_F(DirectorTest, RewindingShowsTheStartWithoutFiringEvents) {
    director->Play();
    for (int i = 0; i < 7; ++i) engine.Step(0.25f);  // 1.75: the event at clip time 1 has fired
    ASSERT_EQ(events.size(), 1u);
    director->SetTime(0.0);
    // No step is taken between SetTime and this check, so SetTime itself must pose the targets.
    EXPECT_FLOAT_EQ(z(), 0.0f);
    EXPECT_FALSE(prop->activeSelf());
    EXPECT_EQ(director->state(), PlayState::Playing);
    for (int i = 0; i < 7; ++i) engine.Step(0.25f);  // plays through the event again
    EXPECT_EQ(events, (std::vector<std::string>{"halfway", "halfway"}));

    director->Stop();
    director->Stop();  // a second stop is not a second event
    EXPECT_EQ(events.back(), "stopped");
    EXPECT_EQ(std::count(events.begin(), events.end(), "stopped"), 1);

    // Hold keeps playing on the last frame; Loop starts over.
    director->extrapolationMode = DirectorWrapMode::Hold;
    director->Play();
    // 3 seconds of steps against a length of 2.5: Hold clamps the time at the end.
    for (int i = 0; i < 12; ++i) engine.Step(0.25f);
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_DOUBLE_EQ(director->time(), 2.5);
    director->extrapolationMode = DirectorWrapMode::Loop;
    // 2.5 + 0.25 wraps by the 2.5 length to 0.25.
    engine.Step(0.25f);
    EXPECT_NEAR(director->time(), 0.25, 1e-6);
}

TEST_F(DirectorTest, PlaysOnActivationAndFallsQuietWhenDeactivated) {
    GameObject& cut = director->gameObject();
    director->playOnAwake = true;
    cut.SetActive(false);
    cut.SetActive(true);
    EXPECT_EQ(director->state(), PlayState::Playing);
    engine.Step(0.25f);
    cut.SetActive(false);
    EXPECT_EQ(director->state(), PlayState::Stopped);
    // Stopping through deactivation raises no stopped event, unlike Stop or reaching the end.
    EXPECT_TRUE(events.empty());
    // z() reads through actor, so it cannot be used after this.
    engine.Destroy(actor);
    cut.SetActive(true);
    for (int i = 0; i < 12; ++i) engine.Step(0.25f);  // a gone target is skipped
    EXPECT_EQ(events, (std::vector<std::string>{"stopped"}));
}
