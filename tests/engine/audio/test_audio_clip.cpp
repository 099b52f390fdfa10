/*
 * Checks generated and combined clips by their length, samples and peak, with no engine or mixer
 * involved. Tables of named cases cover the lengths each generator should give and the input that
 * should be refused. Refused input still yields a clip object, but one with no frames, plus a log
 * entry, so callers can use the result without a null check. The remaining checks look at the
 * envelope, the limit on mixed samples, repeatable noise and note frequencies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Largest absolute sample over the clip's whole sample array; an empty clip gives 0, the same as a
// silent one.
float Peak(const AudioClip& c) {
    float p = 0.0f;
    for (float s : c.samples()) p = std::max(p, std::fabs(s));
    return p;
}

}  // namespace

TEST(AudioClip, GeneratorsMakeTheLengthsAsked) {
    auto a = AudioClip::Tone("a", 440.0f, 0.5f);
    auto b = AudioClip::Tone("b", 660.0f, 0.25f, Waveform::Square);
    // Expected seconds follow from the parts: the melody is 0.2 + 0.1 + 0.3, the mix ends at 1.0 +
    // 0.25, and 8820 stereo samples are 4410 frames, 0.2 s at 22050 Hz.
    struct Case {
        const char* what;
        AudioClipPtr clip;
        float seconds;
    } cases[] = {
        {"tone", a, 0.5f},
        {"noise", AudioClip::Tone("n", 1000.0f, 0.1f, Waveform::Noise), 0.1f},
        {"silence", AudioClip::Silence("s", 2.0f), 2.0f},
        {"melody with a rest", AudioClip::Melody("m", {{440, 0.2f}, {0, 0.1f}, {880, 0.3f, Waveform::Triangle}}), 0.6f},
        {"concat", AudioClip::Concat("c", {a, b, a}), 1.25f},
        {"mix ends with its last part", AudioClip::Mix("x", {{a, 0.0f, 0.5f}, {b, 1.0f, 0.5f}}), 1.25f},
        {"stereo from samples", AudioClip::Create("st", std::vector<float>(8820, 0.1f), 2, 22050), 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.clip);
        // Allows two frames at the default rate, since a length is rounded to whole frames.
        EXPECT_NEAR(c.clip->length(), c.seconds, 1.0f / AudioClip::kDefaultFrequency * 2);
    }
}

TEST(AudioClip, EnvelopeAndVolumeShapeTheTone) {
    auto bell = AudioClip::Tone("bell", 880.0f, 1.0f, Waveform::Sine, 0.01f, 1.0f, 0.5f);
    EXPECT_EQ(bell->Sample(0, 0), 0.0f);   // attack starts from silence
    EXPECT_LE(Peak(*bell), 0.5f + 1e-4f);  // never above its volume
    // Without a lower bound a silent clip would pass the check above.
    EXPECT_GT(Peak(*bell), 0.3f);
    EXPECT_NEAR(bell->Sample(bell->frames() - 1, 0), 0.0f, 1e-3f);  // fades out to nothing

    // Loud parts laid over each other stay inside the sample range.
    auto loud = AudioClip::Tone("sq", 220.0f, 0.2f, Waveform::Square, 0.0f, 0.0f);
    auto sum = AudioClip::Mix("sum", {{loud}, {loud}, {loud}});
    EXPECT_LE(Peak(*sum), 1.0f);
    // Reaching exactly 1 shows the overlaid parts fill the range and are held at its edge.
    EXPECT_EQ(Peak(*sum), 1.0f);

    // Noise is the same every time it is made, so content is reproducible.
    EXPECT_EQ(AudioClip::Tone("hiss", 1.0f, 0.1f, Waveform::Noise)->samples(),
              AudioClip::Tone("hiss", 1.0f, 0.1f, Waveform::Noise)->samples());
    EXPECT_NEAR(AudioClip::MidiToHz(69), 440.0f, 1e-3f);
    // Twelve semitones above note 69 doubles the frequency.
    EXPECT_NEAR(AudioClip::MidiToHz(81), 880.0f, 1e-2f);
}

TEST(AudioClip, BadInputIsLoggedAndGivesAnEmptyClip) {
    // Must exist before the table, whose initialisers already write the log entries counted at the
    // end.
    salon::testing::LogCapture log;
    struct Case {
        const char* what;
        AudioClipPtr clip;
    } cases[] = {
        {"negative length", AudioClip::Tone("neg", 440.0f, -1.0f)},
        {"not a number", AudioClip::Tone("nan", 440.0f, std::nanf(""))},
        {"no channels", AudioClip::Create("zero", {0.1f, 0.2f}, 0)},
        {"silly rate", AudioClip::Create("rate", {0.1f, 0.2f}, 1, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.clip);
        EXPECT_EQ(c.clip->frames(), 0);
        EXPECT_EQ(c.clip->length(), 0.0f);
    }
    // An impossible frequency keeps the length but stays silent.
    auto high = AudioClip::Tone("high", 1e6f, 0.1f);
    EXPECT_NEAR(high->length(), 0.1f, 1e-4f);
    EXPECT_EQ(Peak(*high), 0.0f);
    // Four refused clips and the impossible frequency make at least five entries.
    EXPECT_GE(log.count(), 5u) << log.Dump();
}
