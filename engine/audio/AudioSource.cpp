/*
 * Turns calls on a source into voices held by the audio system. The source keeps only the id of
 * its main voice, with 0 for none; clocks and pause flags live in the system's voice list.
 * Starting a sound requires an active, enabled source and a clip, while stopping, pausing and
 * queries do nothing or report idle when no system is found.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

namespace {

AudioSystem* SystemOf(const AudioSource& s) { return AudioSystem::Of(s.gameObject().engine()); }

AudioSystem* ExistingSystemOf(const AudioSource& s) { return s.gameObject().engine().Get<AudioSystem>(); }

void TraceSound(const AudioClip& clip, const AudioSource& source, bool loop) {
    Trace::Emit("sound", JsonObject().Str("clip", clip.name()).Str("source", source.name()).Bool("loop", loop));
}

}  // namespace

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::WarningOnce("AudioSource on '" + name() + "': cannot play while disabled or inactive");
        return;
    }
    if (!clip) {
        Log::WarningOnce("AudioSource on '" + name() + "': Play() without a clip");
        return;
    }
    AudioSystem* sys = SystemOf(*this);
    if (!sys) return;
    // The old main voice must go before its id is overwritten, or it would play on beside the new
    // one. One-shots are left alone.
    if (mainVoice_) sys->StopVoice(mainVoice_);
    mainVoice_ = sys->Start(*this, clip, 1.0f, false);
    TraceSound(*clip, *this, loop);
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::WarningOnce("AudioSource on '" + name() + "': cannot play while disabled or inactive");
        return;
    }
    if (!c) {
        Log::WarningOnce("AudioSource on '" + name() + "': PlayOneShot() without a clip");
        return;
    }
    if (!std::isfinite(volumeScale) || volumeScale < 0.0f) {
        Log::WarningOnce("AudioSource on '" + name() + "': one-shot volume scale " + std::to_string(volumeScale) +
                         " treated as 0");
        volumeScale = 0.0f;
    }
    AudioSystem* sys = SystemOf(*this);
    if (!sys) return;
    // The returned id is dropped, so a one-shot is reached only through calls that cover the whole
    // source, such as Stop and Pause.
    sys->Start(*this, c, volumeScale, true);
    TraceSound(*c, *this, false);
}

void AudioSource::Stop() {
    // Cleared here because StopAll removes the voices without touching the owner's id.
    mainVoice_ = 0;
    if (AudioSystem* sys = ExistingSystemOf(*this)) sys->StopAll(*this);
}

void AudioSource::Pause() {
    if (AudioSystem* sys = ExistingSystemOf(*this)) sys->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* sys = ExistingSystemOf(*this)) sys->SetPaused(*this, false);
}

bool AudioSource::isPlaying() const {
    const AudioSystem* sys = ExistingSystemOf(*this);
    return sys && sys->IsPlaying(*this);
}

float AudioSource::time() const {
    const AudioSystem* sys = ExistingSystemOf(*this);
    if (!sys || !mainVoice_) return 0.0f;
    // An id whose voice is no longer listed reads as 0 seconds.
    const auto* v = sys->Find(mainVoice_);
    return v ? static_cast<float>(v->time) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) {
        Log::WarningOnce("AudioSource on '" + name() + "': time " + std::to_string(seconds) + " ignored");
        return;
    }
    // Needs a main voice: a time set while stopped is not remembered. Seek clamps it to the clip's
    // length.
    if (AudioSystem* sys = ExistingSystemOf(*this); sys && mainVoice_) sys->Seek(mainVoice_, seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// A source that goes inactive falls silent; enabling it again starts afresh.
void AudioSource::OnDisable() { Stop(); }

// Harmless after OnDisable, as StopAll then finds no voices left.
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
