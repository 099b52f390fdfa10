#pragma once
// A cut-scene player: a timeline of tracks that animate target objects with
// clips or switch them on and off, played in scaled time (or real time).

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/GameObject.h"

namespace engine {

enum class PlayState { Stopped, Playing, Paused };

// What happens at the end of the timeline.
enum class DirectorWrapMode {
    None,  // stops (time back to 0) and raises `stopped`
    Hold,  // stays on the last frame, still playing
    Loop,  // starts again
};

// What an activation track leaves behind when the player stops.
enum class ActivationPostPlayback { LeaveAsIs, Active, Inactive, Revert };

struct TimelineClip {
    float start = 0.0f;
    float duration = -1.0f;  // < 0: the animation clip's length
    AnimationClipPtr clip;   // empty on activation tracks
    float clipIn = 0.0f;     // seconds into the clip at `start`
    float speed = 1.0f;
};

struct TimelineTrack {
    enum class Kind { Animation, Activation };
    Kind kind = Kind::Animation;
    std::string name;
    Ref<GameObject> target;
    // Animation: the clip whose range holds the time poses the target, the
    // last one started holds its end pose, and before the first clip its
    // opening pose holds. Activation: the target is
    // active exactly inside the clips' ranges.
    std::vector<TimelineClip> clips;
    ActivationPostPlayback postPlayback = ActivationPostPlayback::LeaveAsIs;
};

class PlayableDirector final : public Component {
public:
    // Authored settings.
    std::vector<TimelineTrack> tracks;
    bool playOnAwake = true;  // plays whenever the object becomes active
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    bool unscaledTime = false;

    // Raised when playback stops: by Stop() or by reaching the end.
    EventList<> stopped;
    EventList<> played;

    TimelineTrack& AddAnimationTrack(GameObject* target, std::string name = "");
    TimelineTrack& AddActivationTrack(GameObject* target, std::string name = "");

    // Plays from the current time (resumes when paused).
    void Play();
    void Pause();
    void Resume();
    // Stops and rewinds to 0.
    void Stop();
    PlayState state() const { return state_; }

    double time() const { return time_; }
    // Moves the play head without firing the events in between, and shows that moment.
    void SetTime(double seconds);
    // End of the last clip of any track.
    double duration() const;
    // Poses every track at the current time.
    void Evaluate();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Run by the animator system each frame.
    void Advance(float dt);

private:
    static float ClipDuration(const TimelineClip& c);
    // Poses tracks at `to`, firing clip events crossed since `from`.
    void EvaluateRange(double from, double to, bool fire, bool includeFrom);
    void FinishStop(bool raise);

    PlayState state_ = PlayState::Stopped;
    double time_ = 0.0;
    bool fresh_ = false;
    std::vector<int> activeAtPlay_;  // per track: -1 unknown, 0/1 active before playing
};

}  // namespace engine
