#pragma once
// The audio service: the main-thread clock of every playing voice and the
// mixer that makes them heard. Voices advance by the frame's unscaled time at
// the start of each frame, so a clip's end and a loop's position are the same
// whether a sound device is open or not.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;

class AudioSystem final : public Subsystem {
public:
    AudioSystem();
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // The engine's audio system, or null (logged once) when none is installed.
    static AudioSystem* Of(Engine& engine) { return engine.Service<AudioSystem>(); }

    // Opens a sound device; null with the reason in `error` when none opens.
    using DeviceOpener = std::function<std::unique_ptr<Mixer>(std::string& error)>;

    // Plays through the device `open` makes (the backend's SdlMixer::Open),
    // opened when a sound first needs it; voices already playing move to it.
    void UseDevice(DeviceOpener open);
    // Stays silent from now on (headless runs, tests); closes a device in use.
    void UseNullMixer();
    // The mixer in use, made on first call: the device's, or the null mixer
    // when no device was given, or (with one log line) when it does not open.
    Mixer& mixer();
    const char* mixerName() { return mixer().name(); }
    // The null mixer when it is the one in use, else null.
    NullMixer* nullMixer();

    // Voices of live sources, main clips and one-shots.
    size_t voiceCount() const { return voices_.size(); }

    void BeginFrame() override;
    void Tick() override;
    void Shutdown() override;

private:
    friend class AudioSource;
    struct Voice {
        uint64_t id;
        Ref<AudioSource> owner;
        AudioClipPtr clip;
        double time;
        float scale;
        bool oneShot;
        bool paused;
        VoiceParams sent;
    };

    uint64_t Start(AudioSource& owner, AudioClipPtr clip, float scale, bool oneShot);
    void StopAll(const AudioSource& owner);
    void StopVoice(uint64_t id);
    void SetPaused(const AudioSource& owner, bool paused);
    bool IsPlaying(const AudioSource& owner) const;
    const Voice* Find(uint64_t id) const;
    Voice* Find(uint64_t id);
    void Seek(uint64_t id, double seconds);
    static VoiceParams ParamsOf(const Voice& v, const AudioSource& owner);
    void Advance(float dt);
    void Sync();
    void HandVoicesTo(Mixer& m);

    Engine* engine_ = nullptr;
    std::unique_ptr<Mixer> mixer_;
    DeviceOpener openDevice_;
    bool forceNull_ = false;
    std::vector<Voice> voices_;
    uint64_t nextId_ = 1;
    float sentVolume_ = -1.0f;
    bool sentPause_ = false;
};

}  // namespace engine
