#pragma once
// Where playing voices are heard. The audio system keeps the clock of every
// voice on the main thread, the same for every mixer, so game logic sees the
// same isPlaying() and time() with or without a sound device; a mixer only
// turns the voices it is told about into sound.

#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/audio/AudioClip.h"

namespace engine {

// What a voice sounds like right now.
struct VoiceParams {
    float gain = 1.0f;   // source volume x one-shot scale, 0 when muted
    float pitch = 1.0f;  // playback rate
    bool loop = false;
    bool paused = false;
    bool operator==(const VoiceParams&) const = default;
};

// All calls come from the main thread.
class Mixer {
public:
    virtual ~Mixer() = default;
    virtual const char* name() const = 0;
    virtual void StartVoice(uint64_t id, AudioClipPtr clip, double startSeconds, const VoiceParams& params) = 0;
    virtual void UpdateVoice(uint64_t id, const VoiceParams& params) = 0;
    virtual void SeekVoice(uint64_t id, double seconds) = 0;
    // The clock reached the clip's end: a real mixer plays out what is left.
    virtual void EndVoice(uint64_t id) = 0;
    // Cut off at once (Stop, a destroyed source).
    virtual void StopVoice(uint64_t id) = 0;
    virtual void SetListener(float volume, bool paused) = 0;
    // Hands the calls of this frame to the output; called once per frame.
    virtual void Flush() {}
};

// Hears nothing; keeps the set of voices it was told about, so tests can see
// that every started voice is also ended or stopped.
class NullMixer final : public Mixer {
public:
    const char* name() const override { return "null"; }
    void StartVoice(uint64_t id, AudioClipPtr, double, const VoiceParams&) override {
        live_.insert(id);
        ++started_;
    }
    void UpdateVoice(uint64_t, const VoiceParams&) override {}
    void SeekVoice(uint64_t, double) override {}
    void EndVoice(uint64_t id) override { live_.erase(id); }
    void StopVoice(uint64_t id) override { live_.erase(id); }
    void SetListener(float, bool) override {}

    size_t liveVoices() const { return live_.size(); }
    uint64_t startedVoices() const { return started_; }

private:
    std::unordered_set<uint64_t> live_;
    uint64_t started_ = 0;
};

}  // namespace engine
