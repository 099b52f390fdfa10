#pragma once
// The part of the real mixer that runs on the audio thread: it applies the
// main thread's voice commands and renders the voices into an interleaved
// float buffer. It knows nothing of the device, so it can be tested alone.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace engine {

struct MixCommand {
    enum class Kind : uint8_t { Start, Update, Seek, End, Stop, Listener };
    Kind kind = Kind::Update;
    uint64_t id = 0;
    AudioClipPtr clip;     // Start
    double seconds = 0.0;  // Start, Seek
    VoiceParams params;    // Start, Update
    float volume = 1.0f;   // Listener
    bool paused = false;   // Listener
};

class MixBoard {
public:
    MixBoard(int outFrequency, int outChannels);

    // Applies and clears the commands.
    void Apply(std::vector<MixCommand>& commands);
    // Writes `frames` frames (overwriting), advancing the voices.
    void Render(float* out, int frames);
    // Clips of voices that finished, to be released off the audio thread.
    void TakeRetired(std::vector<AudioClipPtr>& into);

    size_t voiceCount() const { return voices_.size(); }
    int outFrequency() const { return outFrequency_; }
    int outChannels() const { return outChannels_; }

private:
    struct Voice {
        uint64_t id;
        AudioClipPtr clip;
        double position;  // in frames of the clip
        VoiceParams params;
        bool ending;
    };
    Voice* Find(uint64_t id);
    void Retire(size_t index);

    int outFrequency_;
    int outChannels_;
    float listenerVolume_ = 1.0f;
    bool listenerPaused_ = false;
    std::vector<Voice> voices_;
    std::vector<AudioClipPtr> retired_;
};

}  // namespace engine
