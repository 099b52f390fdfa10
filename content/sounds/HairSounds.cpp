#include "content/sounds/HairSounds.h"

namespace salon::content {

using engine::AudioClip;
using engine::MixPart;
using engine::Note;
using engine::Waveform;

namespace {

// A syllable: a voiced tone with a breathy edge, sliding from one pitch to
// another in small steps so it sounds spoken rather than sung.
engine::AudioClipPtr Syllable(const char* name, float fromHz, float toHz, float seconds, float volume) {
    std::vector<Note> notes;
    const int steps = 6;
    for (int i = 0; i < steps; ++i) {
        float t = static_cast<float>(i) / (steps - 1);
        notes.push_back({fromHz + (toHz - fromHz) * t, seconds / steps, Waveform::Triangle, volume, 0.003f, 0.01f});
    }
    auto voice = AudioClip::Melody(name, notes);
    auto breath = AudioClip::Tone(name, 1.0f, seconds, Waveform::Noise, 0.01f, seconds * 0.8f, volume * 0.08f);
    return AudioClip::Mix(name, {{voice, 0.0f, 1.0f}, {breath, 0.0f, 1.0f}});
}

}  // namespace

std::vector<engine::AudioClipPtr> MakeNaughtySounds() {
    // "He-he-he": three quick rising syllables, and a teasing "oo-hoo".
    auto he = [](float hz) { return Syllable("he", hz, hz * 1.15f, 0.09f, 0.5f); };
    auto giggle = AudioClip::Concat("NaughtyGiggle", {he(520), AudioClip::Silence("gap", 0.05f), he(580),
                                                      AudioClip::Silence("gap", 0.05f), he(640)});
    auto ooHoo =
        AudioClip::Concat("NaughtyOoHoo", {Syllable("oo", 300, 420, 0.22f, 0.5f), AudioClip::Silence("gap", 0.06f),
                                           Syllable("hoo", 480, 360, 0.28f, 0.5f)});
    return {giggle, ooHoo};
}

std::vector<engine::AudioClipPtr> MakeEnjoySounds() {
    auto mmm = Syllable("EnjoyMmm", 220, 260, 0.6f, 0.45f);
    auto ahh =
        AudioClip::Concat("EnjoyAhh", {Syllable("ah", 330, 300, 0.35f, 0.45f), Syllable("ahh", 300, 250, 0.4f, 0.4f)});
    auto nice = AudioClip::Concat("EnjoyNice", {Syllable("ni", 380, 420, 0.15f, 0.5f), AudioClip::Silence("gap", 0.03f),
                                                Syllable("ice", 420, 320, 0.3f, 0.45f)});
    return {mmm, ahh, nice};
}

std::vector<engine::AudioClipPtr> MakePainSounds() {
    auto ouch =
        AudioClip::Concat("PainOuch", {Syllable("ou", 600, 700, 0.08f, 0.6f), Syllable("ch", 700, 380, 0.18f, 0.55f)});
    auto ai = Syllable("PainAi", 750, 450, 0.25f, 0.6f);
    return {ouch, ai};
}

engine::AudioClipPtr MakeScissorSnip() {
    // Two blades meeting: a bright noise tick and a short metallic ring.
    auto tick = AudioClip::Tone("snip", 1.0f, 0.03f, Waveform::Noise, 0.001f, 0.028f, 0.7f);
    auto ring = AudioClip::Tone("ring", 3150.0f, 0.08f, Waveform::Sine, 0.001f, 0.078f, 0.2f);
    return AudioClip::Mix("ScissorSnip", {MixPart{tick, 0.0f, 1.0f}, MixPart{ring, 0.005f, 1.0f}});
}

engine::AudioClipPtr MakeTrimmerBuzz() {
    // 120 Hz over exactly 60 periods, with no fades, so the loop joins cleanly.
    auto motor = AudioClip::Tone("motor", 120.0f, 0.5f, Waveform::Square, 0.0f, 0.0f, 0.18f);
    auto whine = AudioClip::Tone("whine", 240.0f, 0.5f, Waveform::Saw, 0.0f, 0.0f, 0.06f);
    return AudioClip::Mix("TrimmerBuzz", {MixPart{motor, 0.0f, 1.0f}, MixPart{whine, 0.0f, 1.0f}});
}

}  // namespace salon::content
