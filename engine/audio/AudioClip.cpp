/*
 * Builds sound clips from tones, note lists and other clips, and reads single samples back from
 * them. The generators turn seconds into frames, fill a zeroed float buffer and pass it to Create,
 * which checks the format before the private constructor runs. Tone and Melody share the AddTone
 * oscillator, while Concat only works out start times and leaves the summing and rate conversion
 * to Mix. Bad input is logged or replaced by silence, so callers get a clip, possibly an empty
 * one, instead of null.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

namespace {

// Generated noise has its own stream, so making content never moves the
// game's seeded random numbers and a clip is the same on every run.
class NoiseStream {
public:
    // A zero state would stay zero through every shift and xor, so a zero seed is swapped for a
    // fixed nonzero one.
    explicit NoiseStream(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    // Xorshift step: the 32-bit state is never 0, and dividing by 2^31 then subtracting 1 maps it
    // to -1..1. A state of 2^31 gives 0.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// FNV-1a over the bytes of the name. It gives the same seed with any standard library, which
// std::hash does not promise.
uint32_t HashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

bool Finite(float v) { return std::isfinite(v); }

// Seconds as a frame count, with the generators' limits applied.
int FramesFor(const std::string& clipName, float seconds) {
    if (!Finite(seconds) || seconds < 0.0f) {
        Log::Error("audio clip '" + clipName + "': length " + std::to_string(seconds) +
                   " s is not a usable duration; made it empty");
        return 0;
    }
    if (seconds > AudioClip::kMaxSeconds) {
        Log::Warning("audio clip '" + clipName + "': " + std::to_string(seconds) + " s cut to " +
                     std::to_string(AudioClip::kMaxSeconds) + " s");
        seconds = AudioClip::kMaxSeconds;
    }
    // Rounded to the nearest frame: 0.25 s at 44100 Hz is 11025 frames.
    return static_cast<int>(std::lround(seconds * AudioClip::kDefaultFrequency));
}

// Writes one enveloped tone into out[0..frames), added to what is there.
void AddTone(std::vector<float>& out, size_t offset, int frames, float frequency, Waveform shape, float attack,
             float decay, float volume, NoiseStream& noise) {
    const float rate = static_cast<float>(AudioClip::kDefaultFrequency);
    const float seconds = static_cast<float>(frames) / rate;
    attack = Finite(attack) ? std::max(attack, 0.0f) : 0.0f;
    decay = Finite(decay) ? std::max(decay, 0.0f) : 0.0f;
    // When attack and fade do not fit, both shrink by the same share.
    if (attack + decay > seconds && attack + decay > 0.0f) {
        // For a 0.1 s tone with attack 0.1 and decay 0.3, k is 0.25, leaving 0.025 s of attack and
        // 0.075 s of fade, which together fill the tone exactly.
        float k = seconds / (attack + decay);
        attack *= k;
        decay *= k;
    }
    volume = Finite(volume) ? Clamp01(volume) : 0.0f;
    // Phase counts whole cycles and is kept in double, so that adding a small step for millions of
    // frames does not drift audibly in pitch.
    double phase = 0.0;
    const double step = frequency / rate;
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / rate;
        float env = 1.0f;
        if (attack > 0.0f && t < attack) env = t / attack;
        float left = seconds - t;
        // The smaller of the two ramps wins. The last frame has left at about one frame, so the
        // fade ends just above zero, not on it.
        if (decay > 0.0f && left < decay) env = std::min(env, left / decay);
        float p = static_cast<float>(phase - std::floor(phase));
        float v = 0.0f;
        switch (shape) {
            case Waveform::Sine:
                v = std::sin(2.0f * kPi * p);
                break;
            case Waveform::Square:
                v = p < 0.5f ? 1.0f : -1.0f;
                break;
            case Waveform::Triangle:
                // Rises from -1 at p = 0 to 1 at p = 0.5 and falls back, so p = 0.25 and p = 0.75
                // both give 0.
                v = p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
                break;
            case Waveform::Saw:
                v = 2.0f * p - 1.0f;
                break;
            case Waveform::Noise:
                // Noise draws a new value per frame and ignores the phase, so the frequency does
                // not colour it.
                v = noise.Next();
                break;
        }
        out[offset + static_cast<size_t>(i)] += v * env * volume;
        phase += step;
    }
}

bool UsableFrequency(const std::string& clipName, float frequency) {
    // The upper bound is half the sample rate, 22050 Hz, as higher tones would alias. Zero passes
    // here and the callers treat it as silence; NaN and infinity fail.
    if (Finite(frequency) && frequency >= 0.0f && frequency < AudioClip::kDefaultFrequency * 0.5f) return true;
    Log::Error("audio clip '" + clipName + "': tone frequency " + std::to_string(frequency) + " Hz is outside 0 .. " +
               std::to_string(AudioClip::kDefaultFrequency / 2) + "; made it silent");
    return false;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), frequency_(frequency) {}

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> samples, int channels, int frequency) {
    // Rejecting channel counts and rates below 1 here is what keeps the divisions in frames() and
    // length() valid for every clip.
    if (channels < 1 || channels > 8 || frequency < 1000 || frequency > 192000) {
        Log::Error("audio clip '" + name + "': " + std::to_string(channels) + " channels at " +
                   std::to_string(frequency) + " Hz is not supported; made it empty");
        return AudioClipPtr(new AudioClip(std::move(name), {}, 1, kDefaultFrequency));
    }
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Warning("audio clip '" + name + "': sample count is not a multiple of the channel count; the last " +
                     "partial frame is dropped");
        // Seven stereo samples become six, so each remaining frame has a value for every channel.
        samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    }
    // Only non-finite samples are replaced. Values beyond -1..1 are kept, since clamping happens
    // in Mix.
    for (float& s : samples)
        if (!Finite(s)) s = 0.0f;
    return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

float AudioClip::Sample(int frame, int channel) const {
    if (frame < 0 || frame >= frames() || channel < 0) return 0.0f;
    // Channels past the last one read the last one, which lets a mono clip fill both sides of a
    // stereo mix.
    if (channel >= channels_) channel = channels_ - 1;
    // Samples are interleaved: frame 3, channel 1 of a stereo clip is at index 3 * 2 + 1 = 7.
    return samples_[static_cast<size_t>(frame) * static_cast<size_t>(channels_) + static_cast<size_t>(channel)];
}

AudioClipPtr AudioClip::Tone(std::string name, float frequency, float seconds, Waveform shape, float attack,
                             float decay, float volume) {
    int frames = FramesFor(name, seconds);
    std::vector<float> out(static_cast<size_t>(frames), 0.0f);
    // An unusable or zero frequency leaves the buffer silent but keeps its requested length. This
    // holds for the Noise shape too, which needs a frequency above 0 to sound.
    if (UsableFrequency(name, frequency) && frequency > 0.0f) {
        NoiseStream noise(HashName(name));
        AddTone(out, 0, frames, frequency, shape, attack, decay, volume, noise);
    }
    return Create(std::move(name), std::move(out), 1, kDefaultFrequency);
}

AudioClipPtr AudioClip::Silence(std::string name, float seconds) {
    int frames = FramesFor(name, seconds);
    return Create(std::move(name), std::vector<float>(static_cast<size_t>(frames), 0.0f), 1, kDefaultFrequency);
}

AudioClipPtr AudioClip::Melody(std::string name, const std::vector<Note>& notes) {
    std::vector<int> lengths;
    size_t total = 0;
    for (const Note& n : notes) {
        // Each note is limited on its own first; the sum is capped separately below.
        lengths.push_back(FramesFor(name, n.seconds));
        total += static_cast<size_t>(lengths.back());
    }
    const size_t cap = static_cast<size_t>(kMaxSeconds * kDefaultFrequency);
    if (total > cap) {
        Log::Warning("audio clip '" + name + "': melody cut to " + std::to_string(kMaxSeconds) + " s");
        total = cap;
    }
    std::vector<float> out(total, 0.0f);
    // One stream runs through the whole melody, so successive noise notes continue it and do not
    // repeat the same pattern.
    NoiseStream noise(HashName(name));
    size_t at = 0;
    for (size_t i = 0; i < notes.size() && at < total; ++i) {
        // The note that crosses the cap gets only the frames left. AddTone fits its envelope to
        // that shorter length, so the cut melody still fades out.
        int frames = static_cast<int>(std::min<size_t>(static_cast<size_t>(lengths[i]), total - at));
        const Note& n = notes[i];
        // Testing for above 0 first makes rests skip the frequency check; their frames stay zero
        // and still take up time.
        if (n.frequency > 0.0f && UsableFrequency(name, n.frequency))
            AddTone(out, at, frames, n.frequency, n.shape, n.attack, n.decay, n.volume, noise);
        at += static_cast<size_t>(frames);
    }
    return Create(std::move(name), std::move(out), 1, kDefaultFrequency);
}

namespace {

// A clip's frame in another channel count and rate, by linear interpolation.
float Resampled(const AudioClip& c, double frame, int channel) {
    // Frame 2.25 yields 0.75 of sample 2 plus 0.25 of sample 3. Beyond the last frame Sample
    // returns 0, so the end blends towards silence.
    int i = static_cast<int>(std::floor(frame));
    float f = static_cast<float>(frame - i);
    return c.Sample(i, channel) * (1.0f - f) + c.Sample(i + 1, channel) * f;
}

}  // namespace

AudioClipPtr AudioClip::Mix(std::string name, const std::vector<MixPart>& parts) {
    // The first part that has a clip sets the output format; with no clips at all the result is an
    // empty mono clip.
    int channels = 1, rate = kDefaultFrequency;
    for (const MixPart& p : parts)
        if (p.clip) {
            channels = p.clip->channels();
            rate = p.clip->frequency();
            break;
        }
    double end = 0.0;
    for (const MixPart& p : parts) {
        if (!p.clip) {
            Log::Warning("audio clip '" + name + "': a mix part has no clip; skipped");
            continue;
        }
        float start = Finite(p.start) ? std::max(p.start, 0.0f) : 0.0f;
        end = std::max(end, static_cast<double>(start) + p.clip->length());
    }
    if (end > kMaxSeconds) {
        Log::Warning("audio clip '" + name + "': mix cut to " + std::to_string(kMaxSeconds) + " s");
        end = kMaxSeconds;
    }
    // Rounded up so that a fractional last frame keeps its place.
    const size_t frames = static_cast<size_t>(std::ceil(end * rate));
    std::vector<float> out(frames * static_cast<size_t>(channels), 0.0f);
    for (const MixPart& p : parts) {
        if (!p.clip) continue;
        const AudioClip& c = *p.clip;
        float gain = Finite(p.gain) ? p.gain : 0.0f;
        size_t first = static_cast<size_t>(std::lround((Finite(p.start) ? std::max(p.start, 0.0f) : 0.0f) * rate));
        // Source frames per output frame: a 22050 Hz clip in a 44100 Hz mix has step 0.5, so its
        // 100 frames become 200.
        const double step = static_cast<double>(c.frequency()) / rate;
        const size_t count = static_cast<size_t>(std::ceil(c.frames() / step));
        for (size_t i = 0; i < count && first + i < frames; ++i)
            for (int ch = 0; ch < channels; ++ch)
                out[(first + i) * static_cast<size_t>(channels) + static_cast<size_t>(ch)] +=
                    gain * Resampled(c, static_cast<double>(i) * step, ch);
    }
    // Clamped once after all parts are added, so the order of the parts does not decide what is
    // cut: 0.8 + 0.7 - 0.6 stays 0.9.
    for (float& s : out) s = Clamp(s, -1.0f, 1.0f);
    return Create(std::move(name), std::move(out), channels, rate);
}

AudioClipPtr AudioClip::Concat(std::string name, const std::vector<AudioClipPtr>& clips) {
    std::vector<MixPart> parts;
    float at = 0.0f;
    // Must be the rate Mix will choose, that of the first non-null clip, because the start times
    // are aligned to its frames.
    int rate = kDefaultFrequency;
    for (const AudioClipPtr& c : clips)
        if (c) {
            rate = c->frequency();
            break;
        }
    for (const AudioClipPtr& c : clips) {
        if (!c) continue;
        parts.push_back({c, at, 1.0f});
        // Whole frames of the output rate, so parts neither overlap nor leave gaps.
        at += static_cast<float>(std::ceil(static_cast<double>(c->frames()) * rate / c->frequency())) /
              static_cast<float>(rate);
    }
    return Mix(std::move(name), parts);
}

// Twelve semitones double the frequency: note 81 gives 880 Hz and note 57 gives 220 Hz.
float AudioClip::MidiToHz(int midiNote) { return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f); }

}  // namespace engine
