#pragma once
// Sound data: interleaved float PCM, immutable once made so that the audio
// thread can read it while the game holds the same clip. Content builds its
// bells, clicks, jingles and music with the generators below.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// One note of a generated melody. A frequency of 0 is a rest.
struct Note {
    float frequency = 440.0f;
    float seconds = 0.25f;
    Waveform shape = Waveform::Sine;
    float volume = 1.0f;
    float attack = 0.005f;
    float decay = 0.05f;
};

// A clip placed in a mix, starting `start` seconds in, scaled by `gain`.
struct MixPart {
    AudioClipPtr clip;
    float start = 0.0f;
    float gain = 1.0f;
};

class AudioClip {
public:
    static constexpr int kDefaultFrequency = 44100;
    // Longest clip the generators make; longer requests are cut to this.
    static constexpr float kMaxSeconds = 600.0f;

    // Takes the samples as given. Bad channel counts or rates are logged and
    // give an empty clip, so a caller always holds something playable.
    static AudioClipPtr Create(std::string name, std::vector<float> samples, int channels = 1,
                               int frequency = kDefaultFrequency);

    // A single tone with a linear attack and a linear fade over its last
    // `decay` seconds (a bell is a short attack and a decay as long as the tone).
    static AudioClipPtr Tone(std::string name, float frequency, float seconds, Waveform shape = Waveform::Sine,
                             float attack = 0.005f, float decay = 0.05f, float volume = 1.0f);
    static AudioClipPtr Silence(std::string name, float seconds);
    // Notes one after another.
    static AudioClipPtr Melody(std::string name, const std::vector<Note>& notes);
    // Clips one after another (all converted to the first clip's channels and rate).
    static AudioClipPtr Concat(std::string name, const std::vector<AudioClipPtr>& clips);
    // Clips laid over each other at their start times; the sum is clamped to [-1, 1].
    static AudioClipPtr Mix(std::string name, const std::vector<MixPart>& parts);

    // Frequency of a MIDI note number (69 is A4, 440 Hz).
    static float MidiToHz(int midiNote);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one value per channel each).
    int frames() const { return static_cast<int>(samples_.size() / static_cast<size_t>(channels_)); }
    // Seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(frequency_); }
    // Sample of one channel at a frame, 0 outside the clip.
    float Sample(int frame, int channel) const;

private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

    std::string name_;
    std::vector<float> samples_;
    int channels_ = 1;
    int frequency_ = kDefaultFrequency;
};

}  // namespace engine
