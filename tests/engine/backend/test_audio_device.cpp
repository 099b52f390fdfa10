/*
 * Runs the audio system with a sound device enabled and picks SDL's driver through an environment
 * variable. One test names a driver that does not exist and expects a silent mixer with the same
 * game clock; the other uses SDL's dummy driver and plays while the mixer works on its own thread.
 * The variable has to be set before the services are installed and is put back when the test ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using salon::testing::LogCapture;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Reads the old value before overwriting it, and copies it, because setenv may invalidate the
    // pointer getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        // The 1 replaces a value already set; with 0 it would be kept.
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Not copied, so the name must outlive this object; the tests pass literals.
    const char* name_;
    // Tells a variable that was unset from one that was set to an empty string.
    bool had_ = false;
    std::string old_;
};

// Everything as a test has it, but with the sound device.
ServiceSettings WithDevice() {
    ServiceSettings s = TestServiceSettings();
    s.silent = false;
    return s;
}

}  // namespace

TEST(AudioDevice, NoDeviceFallsBackToSilenceWithOneLogLine) {
    // Declared before the engine and so destroyed after it, keeping the driver choice in place for
    // the engine's whole life.
    ScopedEnv env("SDL_AUDIODRIVER", "no_such_audio_driver");
    LogCapture log;
    Engine engine;
    const Services services = InstallServices(engine, WithDevice());
    auto* src = engine.CreateObject("Radio")->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->clip = AudioClip::Silence("music", 0.5f);
    src->loop = true;
    src->Play();
    src->PlayOneShot(AudioClip::Silence("click", 0.1f));
    for (int i = 0; i < 3; ++i) engine.Step(0.1f);
    EXPECT_STREQ(services.audio->mixerName(), "null");
    // Two sounds were started, yet the failure is logged once.
    EXPECT_EQ(log.Count("no sound device"), 1);
    // Game logic sees the same clock as with a device.
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.3f, 1e-5f);
}

TEST(AudioDevice, RealMixerPlaysOnTheAudioThread) {
    ScopedEnv env("SDL_AUDIODRIVER", "dummy");
    AudioListener::SetVolume(1.0f);
    Engine engine;
    const Services services = InstallServices(engine, WithDevice());
    // Stops here on a fallback, as the rest would then not exercise the audio thread.
    ASSERT_STREQ(services.audio->mixerName(), "sdl");
    auto* obj = engine.CreateObject("Band");
    auto* src = obj->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->clip = AudioClip::Tone("tune", 440.0f, 0.3f);
    src->loop = true;
    src->Play();
    for (int i = 0; i < 10; ++i) {
        // At 0.016 a step each 0.02 s tick overlaps the next, so voices start and end while the
        // loop plays.
        src->PlayOneShot(AudioClip::Tone("tick", 2000.0f, 0.02f, Waveform::Square));
        src->volume = 0.1f * static_cast<float>(i);
        engine.Step(0.016f);
        // Real time has to pass for the audio thread to run between commands; stepping the engine
        // takes almost none.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(src->isPlaying());
    // Destroying the source mid-play, and then the engine, leaves nothing behind.
    engine.Destroy(obj);
    // The voice count is read after this step, once the destruction has been processed.
    engine.Step(0.016f);
    EXPECT_EQ(services.audio->voiceCount(), 0u);
}
