/*
 * Plays a timeline of tracks against one clock, time_, posing targets from clips or switching them
 * on and off. Advance moves the clock and hands the covered span to EvaluateRange, which fires the
 * events in it and applies the state at its end; Evaluate takes the same path with an empty span
 * and no events. Play records the targets' active states when leaving Stopped, and FinishStop
 * reads that record for Revert tracks. Awake registers the director so that the animation pass can
 * call Advance.
 */
#include "engine/anim/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

TimelineTrack& PlayableDirector::AddAnimationTrack(GameObject* target, std::string n) {
    TimelineTrack t;
    t.kind = TimelineTrack::Kind::Animation;
    t.name = std::move(n);
    t.target = target;
    tracks.push_back(std::move(t));
    // The reference points into the vector, so it holds only until the next track is added.
    return tracks.back();
}

TimelineTrack& PlayableDirector::AddActivationTrack(GameObject* target, std::string n) {
    TimelineTrack t;
    t.kind = TimelineTrack::Kind::Activation;
    t.name = std::move(n);
    t.target = target;
    tracks.push_back(std::move(t));
    return tracks.back();
}

float PlayableDirector::ClipDuration(const TimelineClip& c) {
    // A finite, non-negative duration wins, zero included; otherwise the clip plays from clipIn to
    // its end. A 5 s clip with clipIn 1 and speed 2 then lasts (5 - 1) / 2 = 2 s.
    if (std::isfinite(c.duration) && c.duration >= 0.0f) return c.duration;
    if (!c.clip) return 0.0f;
    float speed = std::isfinite(c.speed) && c.speed > 0.0f ? c.speed : 1.0f;
    return std::max(c.clip->length() - c.clipIn, 0.0f) / speed;
}

double PlayableDirector::duration() const {
    double end = 0.0;
    for (const TimelineTrack& t : tracks)
        for (const TimelineClip& c : t.clips) end = std::max(end, static_cast<double>(c.start) + ClipDuration(c));
    return end;
}

void PlayableDirector::EvaluateRange(double from, double to, bool fire, bool includeFrom) {
    // By index: an event may add tracks, which would move the vector.
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        GameObject* target = tracks[ti].target.get();
        if (!target) continue;
        if (tracks[ti].kind == TimelineTrack::Kind::Activation) {
            bool on = false;
            // Half-open test: a clip at 1 s lasting 2 s is on at 1.0 and off at 3.0. With no clip
            // covering this time, the target is switched off.
            for (const TimelineClip& c : tracks[ti].clips) on = on || (to >= c.start && to < c.start + ClipDuration(c));
            if (target->activeSelf() != on) target->SetActive(on);
            continue;
        }
        const std::vector<TimelineClip> clips = tracks[ti].clips;  // copy: events may edit the track
        const TimelineClip* pose = nullptr;
        float poseAt = 0.0f;
        for (const TimelineClip& c : clips) {
            if (!c.clip || to < c.start) continue;
            const float len = ClipDuration(c);
            const float speed = std::isfinite(c.speed) && c.speed > 0.0f ? c.speed : 1.0f;
            // Capped at the clip's duration, so a finished clip holds its last pose until one
            // further down the list has started. With start 2, clipIn 0.5 and speed 2, to = 2.1
            // gives local 0.7.
            const float local = c.clipIn + static_cast<float>(std::min(to - c.start, static_cast<double>(len))) * speed;
            if (fire && from <= c.start + len) {
                const float localFrom = c.clipIn + static_cast<float>(std::max(from - c.start, 0.0)) * speed;
                // True when the step enters the clip, so that events at its very start are not
                // missed.
                const bool atStart = includeFrom || from < c.start;
                c.clip->FireEvents(*target, *this, localFrom, local, atStart);
                if (!tracks[ti].target) break;
            }
            pose = &c;
            poseAt = local;
        }
        // Before its first clip a track holds that clip's opening pose, so a
        // rewound cut-scene shows its start.
        if (!pose)
            for (const TimelineClip& c : clips)
                if (c.clip && (!pose || c.start < pose->start)) {
                    pose = &c;
                    poseAt = c.clipIn;
                }
        if (pose && tracks[ti].target) pose->clip->Sample(*target, poseAt);
    }
}

void PlayableDirector::Evaluate() { EvaluateRange(time_, time_, false, false); }

void PlayableDirector::Play() {
    if (!isActiveAndEnabled()) {
        Log::WarningOnce("PlayableDirector on '" + name() + "': cannot play while inactive");
        return;
    }
    if (state_ == PlayState::Playing) return;
    if (state_ == PlayState::Stopped) {
        // Recorded only when leaving Stopped, so playing again after a pause keeps the earlier
        // record; -1 marks a track without a target.
        activeAtPlay_.assign(tracks.size(), -1);
        for (size_t i = 0; i < tracks.size(); ++i)
            if (GameObject* t = tracks[i].target.get()) activeAtPlay_[i] = t->activeSelf() ? 1 : 0;
        fresh_ = true;
    }
    state_ = PlayState::Playing;
    // A listener may pause or stop the director here; the opening evaluation is then skipped.
    played.Invoke();
    // The first frame shows the start pose and fires the events at the start time.
    if (state_ == PlayState::Playing && fresh_) {
        fresh_ = false;
        EvaluateRange(time_, time_, true, true);
    }
}

void PlayableDirector::Pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::Resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void PlayableDirector::FinishStop(bool raise) {
    if (state_ == PlayState::Stopped) return;
    // Set before targets and listeners are called, so a nested stop returns at the check above.
    state_ = PlayState::Stopped;
    time_ = 0.0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const TimelineTrack& t = tracks[i];
        GameObject* target = t.target.get();
        if (t.kind != TimelineTrack::Kind::Activation || !target) continue;
        switch (t.postPlayback) {
            case ActivationPostPlayback::LeaveAsIs:
                break;
            case ActivationPostPlayback::Active:
                target->SetActive(true);
                break;
            case ActivationPostPlayback::Inactive:
                target->SetActive(false);
                break;
            case ActivationPostPlayback::Revert:
                // Tracks added since Play have no record and keep their current state.
                if (i < activeAtPlay_.size() && activeAtPlay_[i] >= 0) target->SetActive(activeAtPlay_[i] == 1);
                break;
        }
    }
    if (raise) stopped.Invoke();
}

void PlayableDirector::Stop() { FinishStop(true); }

void PlayableDirector::SetTime(double seconds) {
    if (!std::isfinite(seconds)) {
        Log::Warning("PlayableDirector on '" + name() + "': time " + std::to_string(seconds) + " ignored");
        return;
    }
    time_ = std::clamp(seconds, 0.0, std::max(duration(), 0.0));
    // While stopped the time is only stored, and the next Play starts from it; otherwise the
    // targets follow at once, without events.
    if (state_ != PlayState::Stopped) Evaluate();
}

void PlayableDirector::Advance(float dt) {
    if (state_ != PlayState::Playing) return;
    const double end = duration();
    const double from = time_;
    double to = time_ + (std::isfinite(dt) && dt > 0.0f ? dt : 0.0f);
    Ref<Component> self(this);
    if (to < end) {
        time_ = to;
        // The span's start is excluded, since Play or the previous step has already covered it.
        EvaluateRange(from, to, true, false);
        return;
    }
    switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            // The state stays Playing, so the end pose is applied again on each later step.
            time_ = end;
            EvaluateRange(from, end, true, false);
            return;
        case DirectorWrapMode::Loop:
            if (end > 0.0) {
                EvaluateRange(from, end, true, false);
                if (!self || state_ != PlayState::Playing) return;
                // With end 4, from 3.9 and dt 0.3, the call above covers 3.9 to 4.0 and the next
                // one 0 to 0.2, start included.
                time_ = std::fmod(to - end, end);
                EvaluateRange(0.0, time_, true, true);
                return;
            }
            // A zero-length timeline cannot wrap, as fmod by zero gives NaN, so it ends as with
            // None.
            [[fallthrough]];
        case DirectorWrapMode::None:
            time_ = end;
            EvaluateRange(from, end, true, false);
            if (!self || state_ != PlayState::Playing) return;
            FinishStop(true);
            return;
    }
}

void PlayableDirector::Awake() {
    if (auto* s = AnimatorSystem::Of(gameObject().engine())) s->Register(*this);
}

void PlayableDirector::OnEnable() {
    // OnDisable has stopped the director, so with playOnAwake each new enable starts the scene
    // afresh.
    if (playOnAwake) Play();
}

// Going inactive ends the scene quietly: nobody hears `stopped` for a
// cut-scene whose object was switched off.
void PlayableDirector::OnDisable() { FinishStop(false); }

}  // namespace engine
