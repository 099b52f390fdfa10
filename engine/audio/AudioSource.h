#pragma once
// A component that plays clips: one main clip (Play, loop, time) and any
// number of fire-and-forget one-shots on top.

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource final : public Component {
public:
    // Authored settings; changes apply to playing voices from the next frame.
    AudioClipPtr clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate, 0..4
    bool loop = false;
    bool mute = false;  // silent, but time runs on
    bool playOnAwake = true;

    // Plays `clip` from the start (restarting it when already playing).
    void Play();
    // Plays `c` once over whatever else plays, at volume x volumeScale.
    void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1.0f);
    // Stops the clip and every one-shot, and rewinds.
    void Stop();
    void Pause();
    void UnPause();

    // True while the main clip or a one-shot plays and the source is not paused.
    bool isPlaying() const;
    // Seconds into the main clip; 0 when stopped.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    uint64_t mainVoice_ = 0;
};

}  // namespace engine
