#pragma once
// The real mixer: an SDL audio device whose callback, on SDL's audio thread,
// renders the playing voices. The app hands SdlMixer::Open to the audio
// service, which opens the device when the first sound needs it. The main thread queues voice commands during
// the frame and hands them over in Flush() under the device lock; nothing
// else crosses threads, and clips are released back on the main thread.

#include <memory>
#include <string>

#include "engine/audio/Mixer.h"

namespace engine {

class SdlMixer final : public Mixer {
public:
    // Opens the default output device; null with the reason in `error` when
    // there is none.
    static std::unique_ptr<SdlMixer> Open(std::string& error);
    ~SdlMixer() override;

    const char* name() const override { return "sdl"; }
    void StartVoice(uint64_t id, AudioClipPtr clip, double startSeconds, const VoiceParams& params) override;
    void UpdateVoice(uint64_t id, const VoiceParams& params) override;
    void SeekVoice(uint64_t id, double seconds) override;
    void EndVoice(uint64_t id) override;
    void StopVoice(uint64_t id) override;
    void SetListener(float volume, bool paused) override;
    void Flush() override;

    int deviceFrequency() const;
    int deviceChannels() const;
    // Voices the audio thread holds, read under the device lock.
    size_t deviceVoices() const;

private:
    struct Impl;
    explicit SdlMixer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
