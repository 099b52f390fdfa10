/*
 * Keeps the list of playing voices in step with a mixer that does the sounding. Sources add and
 * remove voices; BeginFrame drops orphans and advances the clocks, then Tick sends changed
 * parameters and listener settings to the mixer and flushes it. The mixer is made on first need
 * and can be swapped, in which case the voices are restarted on it at their current times. Voice
 * time is counted here and not read back from the mixer.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
float g_listenerVolume = 1.0f;
bool g_listenerPause = false;
}  // namespace

float AudioListener::volume() { return g_listenerVolume; }
void AudioListener::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Error("AudioListener: volume " + std::to_string(volume) + " ignored");
        return;
    }
    g_listenerVolume = Clamp01(volume);
}
bool AudioListener::pause() { return g_listenerPause; }
void AudioListener::SetPause(bool pause) { g_listenerPause = pause; }

AudioSystem::AudioSystem() = default;
AudioSystem::AudioSystem(Engine& engine) : engine_(&engine) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::HandVoicesTo(Mixer& m) {
    // The voices keep their clocks; the new mixer hears them from here on.
    for (Voice& v : voices_) m.StartVoice(v.id, v.clip, v.time, v.sent);
    // Listener volume is clamped to 0..1, so -1 never matches and the next Sync sends volume and
    // pause to the new mixer.
    sentVolume_ = -1.0f;
}

void AudioSystem::UseDevice(DeviceOpener open) {
    openDevice_ = std::move(open);
    forceNull_ = false;
    if (!mixer_) return;
    // The old mixer is destroyed before the new one is opened, so the two never hold a device at
    // once.
    mixer_.reset();
    HandVoicesTo(mixer());
}

void AudioSystem::UseNullMixer() {
    forceNull_ = true;
    if (mixer_ && dynamic_cast<NullMixer*>(mixer_.get())) return;
    mixer_ = std::make_unique<NullMixer>();
    HandVoicesTo(*mixer_);
}

// A failed open falls back to the null mixer, which then stays in use, so the open is not retried
// for every sound.
Mixer& AudioSystem::mixer() {
    if (!mixer_) {
        if (!forceNull_ && openDevice_) {
            std::string error;
            mixer_ = openDevice_(error);
            if (!mixer_) Log::Warning("audio: no sound device (" + error + "); playing silently");
        }
        if (!mixer_) mixer_ = std::make_unique<NullMixer>();
    }
    return *mixer_;
}

NullMixer* AudioSystem::nullMixer() { return dynamic_cast<NullMixer*>(&mixer()); }

VoiceParams AudioSystem::ParamsOf(const Voice& v, const AudioSource& owner) {
    VoiceParams p;
    float volume = std::isfinite(owner.volume) ? Clamp01(owner.volume) : 0.0f;
    // Source volume 0.5 with a one-shot scale of 0.5 gives gain 0.25. Muting changes only the
    // gain, so the clock in Advance runs on.
    p.gain = owner.mute ? 0.0f : volume * v.scale;
    p.pitch = std::isfinite(owner.pitch) ? Clamp(owner.pitch, 0.0f, 4.0f) : 1.0f;
    // One-shots ignore the source's loop flag; otherwise they would never end.
    p.loop = !v.oneShot && owner.loop;
    p.paused = v.paused;
    return p;
}

uint64_t AudioSystem::Start(AudioSource& owner, AudioClipPtr clip, float scale, bool oneShot) {
    // Ids count up from 1, leaving 0 free to mean no voice in AudioSource.
    Voice v{nextId_++, Ref<AudioSource>(&owner), std::move(clip), 0.0, scale, oneShot, false, {}};
    // Recorded as already sent, so Sync does not repeat parameters that StartVoice has just
    // delivered.
    v.sent = ParamsOf(v, owner);
    mixer().StartVoice(v.id, v.clip, 0.0, v.sent);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

AudioSystem::Voice* AudioSystem::Find(uint64_t id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}
const AudioSystem::Voice* AudioSystem::Find(uint64_t id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioSystem::StopVoice(uint64_t id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    mixer().StopVoice(id);
    voices_.erase(it);
}

void AudioSystem::StopAll(const AudioSource& owner) {
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.owner.get() != &owner) return false;
        mixer().StopVoice(v.id);
        return true;
    });
}

void AudioSystem::SetPaused(const AudioSource& owner, bool paused) {
    // Only the flag changes here; the mixer learns of it at the next Sync, through ParamsOf.
    for (Voice& v : voices_)
        if (v.owner.get() == &owner) v.paused = paused;
}

bool AudioSystem::IsPlaying(const AudioSource& owner) const {
    for (const Voice& v : voices_)
        if (v.owner.get() == &owner && !v.paused) return true;
    return false;
}

void AudioSystem::Seek(uint64_t id, double seconds) {
    Voice* v = Find(id);
    if (!v) return;
    double len = v->clip->length();
    v->time = std::clamp(seconds, 0.0, len);
    mixer().SeekVoice(id, v->time);
}

void AudioSystem::Advance(float dt) {
    // Written as a negated test so that a NaN time step is rejected too.
    if (!(dt > 0.0f) || AudioListener::pause()) return;
    std::erase_if(voices_, [&](Voice& v) {
        AudioSource* owner = v.owner.get();
        if (!owner) {
            mixer().StopVoice(v.id);
            return true;
        }
        if (v.paused) return false;
        VoiceParams p = ParamsOf(v, *owner);
        // At pitch 2 a 0.016 s frame moves the voice 0.032 s; at pitch 0 it stands still and does
        // not end.
        v.time += static_cast<double>(dt) * p.pitch;
        const double len = v.clip->length();
        if (v.time < len) return false;
        if (p.loop && len > 0.0) {
            // Keeps the overshoot: a 2 s loop that reaches 2.03 s continues at 0.03 s. The length
            // test above keeps a zero length out of fmod.
            v.time = std::fmod(v.time, len);
            return false;
        }
        mixer().EndVoice(v.id);
        // The id is compared so that an ending voice cannot clear a newer main voice.
        if (!v.oneShot && owner->mainVoice_ == v.id) owner->mainVoice_ = 0;
        return true;
    });
}

void AudioSystem::Sync() {
    // With nothing to play and no mixer yet, returning here avoids opening a device.
    if (!mixer_ && voices_.empty()) return;
    Mixer& m = mixer();
    for (Voice& v : voices_) {
        AudioSource* owner = v.owner.get();
        if (!owner) continue;  // dropped at the next advance
        VoiceParams p = ParamsOf(v, *owner);
        if (p != v.sent) {
            m.UpdateVoice(v.id, p);
            v.sent = p;
        }
    }
    if (AudioListener::volume() != sentVolume_ || AudioListener::pause() != sentPause_) {
        sentVolume_ = AudioListener::volume();
        sentPause_ = AudioListener::pause();
        m.SetListener(sentVolume_, sentPause_);
    }
    m.Flush();
}

// Orphans are removed before Advance, which returns early when paused or when dt is 0.
void AudioSystem::BeginFrame() {
    Engine* e = engine_ ? engine_ : (Engine::exists() ? &Engine::current() : nullptr);
    float dt = e ? e->unscaledDeltaTime() : 0.0f;
    // Sources destroyed since the last frame lose their voices even when time stands still.
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.owner) return false;
        mixer().StopVoice(v.id);
        return true;
    });
    Advance(dt);
}

void AudioSystem::Tick() { Sync(); }

void AudioSystem::Shutdown() {
    // Uses mixer_ directly, because mixer() would open a device just to shut it down.
    for (const Voice& v : voices_)
        if (mixer_) mixer_->StopVoice(v.id);
    voices_.clear();
    if (mixer_) mixer_->Flush();
    mixer_.reset();
}

}  // namespace engine
