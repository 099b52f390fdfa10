#include "content/audio/GameAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace salon::content {

namespace {

constexpr int kRate = engine::AudioClip::kDefaultFrequency;
constexpr float kTwoPi = 6.28318530718f;

// A sine table read with a 32-bit phase accumulator: the music alone needs
// tens of millions of partial samples, and std::sin would make loading the
// scene noticeably slow.
class SineTable {
public:
    static constexpr int kBits = 12;
    static constexpr int kSize = 1 << kBits;
    SineTable() {
        for (int i = 0; i <= kSize; ++i) table_[i] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
    }
    float At(uint32_t phase) const {
        const uint32_t i = phase >> (32 - kBits);
        const float frac =
            static_cast<float>(phase & ((1u << (32 - kBits)) - 1)) / static_cast<float>(1u << (32 - kBits));
        return table_[i] + (table_[i + 1] - table_[i]) * frac;
    }
    static uint32_t Step(float hz) { return static_cast<uint32_t>(static_cast<double>(hz) / kRate * 4294967296.0); }

private:
    float table_[kSize + 1];
};

const SineTable& Sine() {
    static const SineTable t;
    return t;
}

// A mono buffer that voices are added into.
struct Buffer {
    std::vector<float> samples;
    explicit Buffer(float seconds) : samples(static_cast<size_t>(seconds * kRate), 0.0f) {}

    int frames() const { return static_cast<int>(samples.size()); }

    // A sum of harmonic partials (amplitude per partial) with an attack and an
    // exponential decay, starting at `start` seconds.
    void AddVoice(float start, float seconds, float hz, const std::vector<float>& partials, float gain, float attack,
                  float decayPerSecond) {
        const SineTable& sine = Sine();
        const int first = static_cast<int>(start * kRate);
        const int count = static_cast<int>(seconds * kRate);
        const int release = std::min(count, static_cast<int>(0.03f * kRate));
        const int attackFrames = std::max(1, static_cast<int>(attack * kRate));
        const float fall = std::exp(-decayPerSecond / kRate);
        uint32_t steps[8] = {};
        uint32_t phases[8] = {};
        const size_t n = std::min<size_t>(partials.size(), 8);
        for (size_t p = 0; p < n; ++p) steps[p] = SineTable::Step(hz * static_cast<float>(p + 1));
        float env = 1.0f;
        for (int i = 0; i < count; ++i) {
            const int at = first + i;
            float shape = i < attackFrames ? static_cast<float>(i) / attackFrames : (env *= fall);
            // A short release at the end so no voice stops with a click.
            if (i > count - release) shape *= static_cast<float>(count - i) / static_cast<float>(release);
            float v = 0.0f;
            for (size_t p = 0; p < n; ++p) {
                v += partials[p] * sine.At(phases[p]);
                phases[p] += steps[p];
            }
            if (at >= 0 && at < frames()) samples[static_cast<size_t>(at)] += v * shape * gain;
        }
    }

    // Inharmonic partials as a struck metal bar or bell has them.
    void AddBell(float start, float seconds, float hz, float gain) {
        static const float ratios[] = {1.0f, 2.756f, 5.404f, 8.933f};
        static const float amps[] = {1.0f, 0.5f, 0.25f, 0.12f};
        static const float decays[] = {3.0f, 4.5f, 7.0f, 10.0f};
        const int first = static_cast<int>(start * kRate);
        const int count = static_cast<int>(seconds * kRate);
        for (int i = 0; i < count; ++i) {
            const int at = first + i;
            if (at < 0 || at >= frames()) continue;
            const float t = static_cast<float>(i) / kRate;
            const float strike = std::min(1.0f, t / 0.002f);
            float v = 0.0f;
            for (int p = 0; p < 4; ++p) v += amps[p] * std::exp(-t * decays[p]) * std::sin(kTwoPi * hz * ratios[p] * t);
            samples[static_cast<size_t>(at)] += v * strike * gain;
        }
    }

    // A burst of filtered noise: the body of clicks, ticks and brushed drums.
    void AddNoise(float start, float seconds, float gain, float decayPerSecond, float smoothing, uint32_t seed) {
        const int first = static_cast<int>(start * kRate);
        const int count = static_cast<int>(seconds * kRate);
        uint32_t s = seed ? seed : 1u;
        float low = 0.0f;
        for (int i = 0; i < count; ++i) {
            const int at = first + i;
            if (at < 0 || at >= frames()) continue;
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            const float white = static_cast<float>(s) / 2147483648.0f - 1.0f;
            low += (white - low) * smoothing;
            const float t = static_cast<float>(i) / kRate;
            // A 1 ms onset keeps bursts that start a looping clip from clicking.
            const float onset = std::min(1.0f, t / 0.001f);
            samples[static_cast<size_t>(at)] += low * onset * std::exp(-t * decayPerSecond) * gain;
        }
    }

    // Scales the buffer so its loudest sample sits at `peak`.
    void Normalise(float peak) {
        float m = 0.0f;
        for (float v : samples) m = std::max(m, std::fabs(v));
        if (m <= 0.0f) return;
        const float k = peak / m;
        for (float& v : samples) v *= k;
    }

    engine::AudioClipPtr Clip(const char* name) { return engine::AudioClip::Create(name, std::move(samples)); }
};

float Hz(int midi) { return engine::AudioClip::MidiToHz(midi); }

const std::vector<float> kPiano{1.0f, 0.45f, 0.2f, 0.08f};
const std::vector<float> kFlute{1.0f, 0.12f, 0.04f};
const std::vector<float> kBrass{1.0f, 0.7f, 0.5f, 0.3f, 0.15f};
const std::vector<float> kBass{1.0f, 0.35f, 0.1f};
const std::vector<float> kPad{1.0f, 0.25f, 0.1f};

engine::AudioClipPtr MakeBell() {
    // The shop-door bell: two quick strikes, the second a little softer.
    Buffer b(1.6f);
    b.AddBell(0.0f, 1.6f, 1318.5f, 0.6f);
    b.AddBell(0.14f, 1.4f, 1568.0f, 0.45f);
    b.Normalise(0.8f);
    return b.Clip("Customer Bell");
}

engine::AudioClipPtr MakeClick() {
    // A soft, short tap with a little pitch so it reads as a button.
    Buffer b(0.06f);
    b.AddNoise(0.0f, 0.05f, 0.5f, 140.0f, 0.5f, 77u);
    b.AddVoice(0.0f, 0.05f, 1900.0f, {1.0f}, 0.5f, 0.001f, 90.0f);
    b.Normalise(0.6f);
    return b.Clip("Button Click");
}

engine::AudioClipPtr MakeClockAlert() {
    // One second of tick-tock that loops seamlessly: the ticks sit well
    // inside the clip, so the seam falls on silence.
    Buffer b(1.0f);
    b.AddNoise(0.05f, 0.04f, 0.7f, 160.0f, 0.7f, 11u);
    b.AddVoice(0.05f, 0.04f, 2600.0f, {1.0f}, 0.4f, 0.0005f, 120.0f);
    b.AddNoise(0.55f, 0.04f, 0.6f, 160.0f, 0.55f, 23u);
    b.AddVoice(0.55f, 0.04f, 2000.0f, {1.0f}, 0.35f, 0.0005f, 120.0f);
    b.Normalise(0.55f);
    return b.Clip("Clock Alert");
}

engine::AudioClipPtr MakeClockAlarm() {
    // An old alarm clock: a hammer rattling between two bells, 3 s long.
    Buffer b(3.0f);
    const float strikes = 16.0f;  // per second
    for (int i = 0; i < static_cast<int>(3.0f * strikes) - 1; ++i) {
        const float t = static_cast<float>(i) / strikes;
        b.AddBell(t, 0.25f, (i % 2) ? 2093.0f : 1975.5f, 0.35f);
    }
    b.Normalise(0.8f);
    return b.Clip("Clock Alarm");
}

engine::AudioClipPtr MakeLevelComplete() {
    // A rising major arpeggio that lands on a held chord with a bell on top.
    Buffer b(2.6f);
    const int run[] = {60, 64, 67, 72, 76};
    for (int i = 0; i < 5; ++i) b.AddVoice(0.11f * static_cast<float>(i), 0.4f, Hz(run[i]), kBrass, 0.22f, 0.01f, 5.0f);
    for (int n : {72, 76, 79, 84}) b.AddVoice(0.6f, 1.9f, Hz(n), kBrass, 0.16f, 0.02f, 1.6f);
    b.AddVoice(0.6f, 1.9f, Hz(48), kBass, 0.35f, 0.01f, 1.5f);
    b.AddBell(0.6f, 2.0f, Hz(96), 0.12f);
    b.Normalise(0.85f);
    return b.Clip("Level Complete");
}

engine::AudioClipPtr MakeLevelFail() {
    // Three falling notes and a low, bent-down last one.
    Buffer b(2.0f);
    const int fall[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i)
        b.AddVoice(0.32f * static_cast<float>(i), 0.34f, Hz(fall[i]), kBrass, 0.3f, 0.015f, 3.0f);
    const int first = static_cast<int>(0.96f * kRate);
    const int count = static_cast<int>(1.0f * kRate);
    float phase = 0.0f;
    for (int i = 0; i < count && first + i < b.frames(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = Hz(64) * (1.0f - 0.06f * t) * (1.0f + 0.012f * std::sin(kTwoPi * 5.5f * t));
        phase += kTwoPi * hz / kRate;
        const float env = std::min(1.0f, t / 0.02f) * std::max(0.0f, 1.0f - t);
        float v = 0.0f;
        for (size_t p = 0; p < kBrass.size(); ++p) v += kBrass[p] * std::sin(phase * static_cast<float>(p + 1));
        b.samples[static_cast<size_t>(first + i)] += v * env * 0.3f;
    }
    b.Normalise(0.8f);
    return b.Clip("Level Fail");
}

engine::AudioClipPtr MakeMusic() {
    // A relaxed salon bossa: eight bars of seventh chords on an electric
    // piano, a walking bass, a flute tune and brushed hi-hats, 16 s that loop.
    constexpr float kBeat = 0.5f;  // 120 beats per minute
    constexpr int kBars = 8;
    Buffer b(kBeat * 4.0f * kBars);
    // Root (MIDI) and chord tones of each bar: Fmaj7 Dm7 Gm7 C7, twice.
    struct Chord {
        int root;
        int tones[4];
    };
    const Chord chords[4] = {
        {53, {65, 69, 72, 76}}, {50, {62, 65, 69, 72}}, {55, {67, 70, 74, 77}}, {48, {64, 67, 70, 72}}};
    // The tune: (beat offset in the bar, MIDI note, beats); one phrase per bar.
    struct Step {
        float beat;
        int note;
        float beats;
    };
    const std::vector<Step> tune[kBars] = {
        {{0, 81, 1.5f}, {1.5f, 79, 0.5f}, {2, 77, 1}, {3, 76, 1}}, {{0, 77, 1}, {1, 74, 1}, {2, 72, 2}},
        {{0, 74, 1.5f}, {1.5f, 77, 0.5f}, {2, 79, 1}, {3, 82, 1}}, {{0, 81, 2}, {2, 79, 1}, {3, 76, 1}},
        {{0, 72, 1}, {1, 76, 1}, {2, 81, 1.5f}, {3.5f, 79, 0.5f}}, {{0, 77, 1.5f}, {1.5f, 76, 0.5f}, {2, 74, 2}},
        {{0, 79, 1}, {1, 77, 1}, {2, 74, 1}, {3, 70, 1}},          {{0, 72, 3}, {3, 0, 1}},
    };
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = chords[bar % 4];
        const float t0 = kBeat * 4.0f * static_cast<float>(bar);
        // Syncopated bossa comping: on 1, the and of 2, and 4.
        for (float off : {0.0f, 1.5f, 3.0f})
            for (int n : c.tones) b.AddVoice(t0 + off * kBeat, kBeat * 1.4f, Hz(n - 12), kPiano, 0.05f, 0.006f, 3.5f);
        // Bass: root, fifth, root, approach note towards the next bar's root.
        const int next = chords[(bar + 1) % 4].root;
        const int bass[4] = {c.root - 12, c.root - 5, c.root - 12, next - 12 + 1};
        for (int beat = 0; beat < 4; ++beat)
            b.AddVoice(t0 + kBeat * static_cast<float>(beat), kBeat * 0.9f, Hz(bass[beat]), kBass, 0.22f, 0.008f, 2.5f);
        for (const Step& s : tune[bar])
            if (s.note > 0)
                b.AddVoice(t0 + s.beat * kBeat, s.beats * kBeat * 0.95f, Hz(s.note), kFlute, 0.09f, 0.04f, 0.8f);
        // Brushes on every half beat, accented on the beat.
        for (int h = 0; h < 8; ++h)
            b.AddNoise(t0 + kBeat * 0.5f * static_cast<float>(h), 0.12f, (h % 2) ? 0.05f : 0.09f, 35.0f, 0.9f,
                       static_cast<uint32_t>(1000 + bar * 8 + h));
        // A soft pad holds the chord underneath.
        for (int n : c.tones) b.AddVoice(t0, kBeat * 4.0f, Hz(n - 24 + 12), kPad, 0.02f, 0.4f, 0.3f);
    }
    b.Normalise(0.5f);
    return b.Clip("Salon Music");
}

}  // namespace

GameAudio GameAudio::Make() {
    GameAudio a;
    a.bell = MakeBell();
    a.buttonClick = MakeClick();
    a.clockAlert = MakeClockAlert();
    a.clockAlarm = MakeClockAlarm();
    a.levelComplete = MakeLevelComplete();
    a.levelFail = MakeLevelFail();
    a.music = MakeMusic();
    return a;
}

namespace {
constexpr engine::AudioClipPtr GameAudio::*kClipFields[] = {
    &GameAudio::bell,          &GameAudio::buttonClick, &GameAudio::clockAlert, &GameAudio::clockAlarm,
    &GameAudio::levelComplete, &GameAudio::levelFail,   &GameAudio::music,
};
}  // namespace

std::vector<engine::AudioClipPtr> GameAudio::clips() const {
    std::vector<engine::AudioClipPtr> out;
    for (auto field : kClipFields) out.push_back(this->*field);
    return out;
}

bool GameAudio::FromClips(const std::vector<engine::AudioClipPtr>& clips, GameAudio& out) {
    if (clips.size() != std::size(kClipFields)) return false;
    for (size_t i = 0; i < clips.size(); ++i) out.*kClipFields[i] = clips[i];
    return true;
}

}  // namespace salon::content
