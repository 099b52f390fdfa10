/*
 * Checks the playing clock and the voices behind a sound source, using silent clips on a mixer
 * that needs no device. The fixture gives a source a 1 second clip, and the tests step the engine
 * and compare the source's time and state with the voices held by the audio system and the null
 * mixer. Listener volume and pause are static, so they outlive a test's engine and are reset
 * around it. The last test works without the fixture and swaps in a device before or during
 * playback.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/services/Services.h"
#include "tests/support/TraceReader.h"

using namespace engine;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioListener::SetVolume(1.0f);
        AudioListener::SetPause(false);
        obj = engine.CreateObject("Speaker");
        source = obj->AddComponent<AudioSource>();
        // Playback starts when a test calls Play, so its clock begins at a known step.
        source->playOnAwake = false;
        // One second long, so the time in the checks is also the share of the clip played.
        source->clip = AudioClip::Silence("second", 1.0f);
    }
    // Pause is static: left on, it would hold the clocks of tests that follow.
    void TearDown() override { AudioListener::SetPause(false); }
    void Steps(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    // Dereferences without a check, so it needs the null mixer to be the one in use.
    NullMixer& null() { return *services.audio->nullMixer(); }

    Engine engine;
    // Built after engine, which it is given, because members are initialised in declaration order.
    Services services = InstallServices(engine, TestServiceSettings());
    GameObject* obj = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ClipPlaysToItsEndAndStops) {
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Steps(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.75f);
    Steps(1);
    EXPECT_FALSE(source->isPlaying());
    // Running out resets the time to 0 instead of leaving it at the clip's length.
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(null().liveVoices(), 0u);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWraps) {
    source->loop = true;
    source->Play();
    // 5 x 0.3 = 1.5 seconds, one full pass and half of the next.
    Steps(5, 0.3f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
    // Turning the loop off lets it run out at the end of the pass.
    source->loop = false;
    // From 0.5 these reach 1.1, past the end of the pass.
    Steps(2, 0.3f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTimeAndUnPauseGoesOn) {
    source->Play();
    Steps(2);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Two seconds, longer than the clip, so a clock that still ran would have finished it.
    Steps(8);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Steps(1);
    EXPECT_FLOAT_EQ(source->time(), 0.75f);
}

TEST_F(AudioSourceTest, MuteAndTimeScaleDoNotStopTheClock) {
    source->mute = true;
    // Sound follows the raw step, so with game time frozen two steps still advance it by 0.5.
    engine.SetTimeScale(0.0f);
    source->Play();
    Steps(2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
}

TEST_F(AudioSourceTest, ListenerPauseStopsEveryClockAndVolumeClamps) {
    source->Play();
    AudioListener::SetPause(true);
    Steps(4);
    EXPECT_EQ(source->time(), 0.0f);
    AudioListener::SetPause(false);
    Steps(1);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);

    // Volume is held to 0..1 at both ends.
    AudioListener::SetVolume(3.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(-1.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    AudioListener::SetVolume(1.0f);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndStopWithIt) {
    auto click = AudioClip::Silence("click", 0.4f);
    // Looping keeps the main voice alive while the shorter one-shots run out.
    source->loop = true;
    source->Play();
    source->PlayOneShot(click);
    source->PlayOneShot(click, 0.5f);
    // The clip and two overlapping one-shots: a new one-shot does not replace the one before.
    EXPECT_EQ(services.audio->voiceCount(), 3u);
    // 0.5 seconds, past the 0.4 of the clicks.
    Steps(2);  // the one-shots end, the clip goes on
    EXPECT_EQ(services.audio->voiceCount(), 1u);
    EXPECT_TRUE(source->isPlaying());

    source->PlayOneShot(click);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(null().liveVoices(), 0u);

    // A one-shot on a paused source is heard: the jingle after pausing everything.
    source->Play();
    source->Pause();
    source->PlayOneShot(click);
    // The clip itself is still paused, so this is true because of the one-shot.
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndSourcesFallSilentWhenGone) {
    source->loop = true;
    source->Play();
    Steps(2);
    source->Play();
    EXPECT_EQ(source->time(), 0.0f);
    // A restart replaces the clip's voice; a second one here would mean the first was left
    // playing.
    EXPECT_EQ(null().liveVoices(), 1u);

    // Deactivating stops; activating again plays on awake.
    source->playOnAwake = true;
    obj->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(null().liveVoices(), 0u);
    obj->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    // Playing on an inactive object does nothing.
    obj->SetActive(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // playOnAwake is still set, so this starts the sound again and Destroy below has a live voice
    // to end.
    obj->SetActive(true);

    engine.Destroy(obj);
    Steps(2);
    EXPECT_EQ(services.audio->voiceCount(), 0u);
    EXPECT_EQ(null().liveVoices(), 0u);
}

TEST_F(AudioSourceTest, EveryPlayWritesASoundTraceLine) {
    // Capture is global state; clearing drops lines left by earlier code, and it is switched off
    // again below.
    Trace::SetCapture(true);
    Trace::ClearCaptured();
    source->loop = true;
    source->Play();
    source->PlayOneShot(AudioClip::Silence("bell", 0.1f));
    source->clip = nullptr;
    source->Play();  // no clip: nothing plays, nothing is traced
    const salon::testing::TraceLines traced(Trace::captured());
    Trace::SetCapture(false);
    const auto sounds = traced.All({{"kind", "sound"}});
    // Stops the test here on a wrong count, because the checks below index both lines.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_TRUE(salon::testing::HasFields(*sounds[0], {{"clip", "second"}, {"source", "Speaker"}, {"loop", true}}))
        << *sounds[0];
    EXPECT_TRUE(salon::testing::HasFields(*sounds[1], {{"clip", "bell"}, {"source", "Speaker"}, {"loop", false}}))
        << *sounds[1];
}

// The device is the app's to give: without one the game is silent; given
// one, it opens when a sound first needs it, or at once, taking over the
// voices already playing.
TEST(AudioDeviceChoice, TheGivenDeviceOpensWhenNeededAndTakesOverPlayingVoices) {
    // Runs both orders, since a device may be given before or after a voice has started.
    for (bool givenFirst : {true, false}) {
        SCOPED_TRACE(givenFirst ? "given before any sound" : "given while a sound plays");
        Engine engine;
        AudioSystem& audio = *InstallServices(engine, TestServiceSettings()).audio;
        int opened = 0;
        // Filled in by the factory, so the mixer in use can be compared with the one it made.
        NullMixer* device = nullptr;
        auto open = [&](std::string&) -> std::unique_ptr<Mixer> {
            ++opened;
            auto m = std::make_unique<NullMixer>();
            // The audio system takes ownership of the mixer on return; this raw pointer only
            // observes it.
            device = m.get();
            return m;
        };
        auto* src = engine.CreateObject("Radio")->AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->clip = AudioClip::Silence("music", 1.0f);
        // Keeps the voice alive whatever time has passed when it is counted.
        src->loop = true;
        if (givenFirst) {
            audio.UseDevice(open);
            EXPECT_EQ(opened, 0) << "nothing is opened before a sound needs it";
            src->Play();
        } else {
            src->Play();
            // With no device given, playback still runs, on the null mixer.
            EXPECT_STREQ(audio.mixerName(), "null");
            audio.UseDevice(open);
        }
        engine.Step(0.1f);
        // One opening in either order, so neither Play nor the step opens the device a second
        // time.
        EXPECT_EQ(opened, 1);
        ASSERT_EQ(audio.nullMixer(), device) << "the device's mixer is the one in use";
        EXPECT_EQ(device->liveVoices(), 1u) << "it hears the playing voice";
        EXPECT_TRUE(src->isPlaying());
    }
}

}  // namespace
