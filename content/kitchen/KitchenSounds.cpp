#include "content/kitchen/KitchenSounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace salon::content {

namespace {

using engine::AudioClip;
using engine::Note;
using engine::Waveform;

constexpr int kRate = AudioClip::kDefaultFrequency;

// A repeatable noise source: the sounds are the same on every run.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Noise through a one-pole low-pass, shaped by `envelope(t)`.
template <class Envelope>
std::vector<float> ShapedNoise(float seconds, float smoothing, Envelope envelope, uint32_t seed) {
    Noise n{seed};
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    float low = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        low += (n.Next() - low) * smoothing;
        out[i] = low * envelope(static_cast<float>(i) / kRate);
    }
    return out;
}

KitchenSounds Make() {
    KitchenSounds s;
    // A bright rising arpeggio that ends on a held chord tone.
    const int notes[] = {72, 76, 79, 84, 88};
    std::vector<Note> melody;
    for (int i = 0; i < 5; ++i)
        melody.push_back({AudioClip::MidiToHz(notes[i]), i == 4 ? 0.6f : 0.12f, Waveform::Triangle, 0.5f, 0.005f,
                          i == 4 ? 0.5f : 0.06f});
    s.jingle = AudioClip::Melody("RecipeDone", melody);
    // A short crunch: a burst of bright noise that dies fast.
    s.chop = AudioClip::Create("Chop", ShapedNoise(
                                           0.12f, 0.6f, [](float t) { return 0.6f * std::exp(-t * 40.0f); }, 7));
    // A soft gurgle: dark noise with a slow wobble; its ends meet so it loops.
    s.pour = AudioClip::Create(
        "Pour",
        ShapedNoise(
            2.0f, 0.05f, [](float t) { return 0.35f * (0.75f + 0.25f * std::sin(t * 6.2831853f * 3.0f)); }, 11));
    s.sizzle = AudioClip::Create("Sizzle", ShapedNoise(
                                               2.0f, 0.9f, [](float) { return 0.08f; }, 23));
    s.click = AudioClip::Tone("KitchenClick", 1400.0f, 0.03f, Waveform::Sine, 0.001f, 0.025f, 0.4f);
    return s;
}

}  // namespace

const KitchenSounds& KitchenSounds::Get() {
    static const KitchenSounds sounds = Make();
    return sounds;
}

}  // namespace salon::content
