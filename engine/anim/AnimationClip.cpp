/*
 * Stores sorted curves and events, and plays them back through a small cursor, ClipPlayback. The
 * setters clean and sort their input once, and length, Evaluate and FireEvents then rely on that
 * order. Step works out the next time, fires the events crossed, then stores the time and samples
 * the pose, so a callback still sees the previous frame's pose. Bound events hold a reference on
 * their target's life block from AddEvent until the clip is destroyed or the event is refused.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// NaN times have to go before sorting, since they compare false with everything and would break
// the order. The sort is stable, so two keys at the same time keep the order given and make a
// jump: with keys at 0, 1, 1 and 2, the value nears the first key at 1 and, from t = 1, starts
// from the second.
template <class K>
void SortKeys(std::vector<K>& keys, const std::string& clip) {
    std::erase_if(keys, [&](const K& k) {
        if (std::isfinite(k.time)) return false;
        Log::Warning("animation clip '" + clip + "': a key without a usable time was dropped");
        return true;
    });
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

// Index of the last key at or before t (keys not empty, t inside the range).
template <class K>
size_t KeyBefore(const std::vector<K>& keys, float t) {
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    return static_cast<size_t>(it - keys.begin()) - 1;
}

}  // namespace

AnimationClip::AnimationClip(std::string name_) : name(std::move(name_)) {}

AnimationClip::~AnimationClip() {
    for (AnimationEvent& e : events_) ReleaseLife(e.life);
}

// Worked out afresh on each call unless SetLength was used; -1 in length_ means not set, so a set
// length of 0 counts. With the last key at 1.0 and an event at 1.5 the length is 1.5.
float AnimationClip::length() const {
    if (length_ >= 0.0f) return length_;
    float end = 0.0f;
    for (const TransformCurves& c : curves_) {
        if (!c.position.empty()) end = std::max(end, c.position.back().time);
        if (!c.rotation.empty()) end = std::max(end, c.rotation.back().time);
        if (!c.scale.empty()) end = std::max(end, c.scale.back().time);
    }
    for (const AnimationEvent& e : events_) end = std::max(end, e.time);
    return end;
}

void AnimationClip::SetLength(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::Error("animation clip '" + name + "': length " + std::to_string(seconds) + " ignored");
        return;
    }
    length_ = seconds;
}

// Finds or creates the entry for a path. The reference points into curves_ and is good only until
// another path is added.
TransformCurves& AnimationClip::CurvesAt(const std::string& path) {
    for (TransformCurves& c : curves_)
        if (c.path == path) return c;
    curves_.push_back({path, {}, {}, {}});
    return curves_.back();
}

void AnimationClip::SetPositionCurve(const std::string& path, std::vector<Vec3Key> keys) {
    SortKeys(keys, name);
    CurvesAt(path).position = std::move(keys);
}
void AnimationClip::SetRotationCurve(const std::string& path, std::vector<QuatKey> keys) {
    SortKeys(keys, name);
    // Unit length is what the slerp in Evaluate needs.
    for (QuatKey& k : keys) k.value = k.value.normalized();
    CurvesAt(path).rotation = std::move(keys);
}
// Converts key by key, so between keys the object blends between two orientations; the angles
// themselves are not interpolated.
void AnimationClip::SetEulerCurve(const std::string& path, const std::vector<Vec3Key>& keys) {
    std::vector<QuatKey> q;
    q.reserve(keys.size());
    for (const Vec3Key& k : keys) q.push_back({k.time, Quat::Euler(k.value)});
    SetRotationCurve(path, std::move(q));
}
void AnimationClip::SetScaleCurve(const std::string& path, std::vector<Vec3Key> keys) {
    SortKeys(keys, name);
    CurvesAt(path).scale = std::move(keys);
}

// Takes over the reference held in e.life: a refused event gives it back here, an accepted one in
// the destructor.
void AnimationClip::AddSortedEvent(AnimationEvent e) {
    if (!std::isfinite(e.time) || e.time < 0.0f) {
        Log::Error("animation clip '" + name + "': event '" + e.name + "' at time " + std::to_string(e.time) +
                   " ignored");
        ReleaseLife(e.life);
        return;
    }
    if (!e.callback) {
        Log::Error("animation clip '" + name + "': event '" + e.name + "' has no callback; ignored");
        ReleaseLife(e.life);
        return;
    }
    // upper_bound puts an event after those already at the same time, so they fire in the order
    // they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
}

void AnimationClip::AddEvent(float time, std::function<void()> callback, std::string eventName) {
    AnimationEvent e;
    e.time = time;
    e.name = std::move(eventName);
    // An empty callback must not be wrapped: the lambda around it would count as set and slip past
    // the check in AddSortedEvent.
    if (callback) e.callback = [fn = std::move(callback)](GameObject&) { fn(); };
    AddSortedEvent(std::move(e));
}

void AnimationClip::AddEvent(float time, Bound<> bound, std::string eventName) {
    AnimationEvent e;
    e.time = time;
    e.name = std::move(eventName);
    if (bound.fn) e.callback = [fn = std::move(bound.fn)](GameObject&) { fn(); };
    e.life = bound.life;
    // Retained before AddSortedEvent, which releases it if it refuses the event.
    RetainLife(e.life);
    AddSortedEvent(std::move(e));
}

void AnimationClip::AddObjectEvent(float time, std::function<void(GameObject&)> callback, std::string eventName) {
    AnimationEvent e;
    e.time = time;
    e.name = std::move(eventName);
    e.callback = std::move(callback);
    AddSortedEvent(std::move(e));
}

Vec3 AnimationClip::Evaluate(const std::vector<Vec3Key>& keys, float t) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = KeyBefore(keys, t);
    const Vec3Key &a = keys[i], &b = keys[i + 1];
    float span = b.time - a.time;
    // With keys at 1.0 and 3.0 and t = 1.5, the blend is 0.5 / 2 = 0.25 of the way to b.
    return span > 0.0f ? Vec3::LerpUnclamped(a.value, b.value, (t - a.time) / span) : b.value;
}

Quat AnimationClip::Evaluate(const std::vector<QuatKey>& keys, float t) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = KeyBefore(keys, t);
    const QuatKey &a = keys[i], &b = keys[i + 1];
    float span = b.time - a.time;
    return span > 0.0f ? Quat::Slerp(a.value, b.value, (t - a.time) / span) : b.value;
}

void AnimationClip::Sample(GameObject& root, float t) const {
    for (const TransformCurves& c : curves_) {
        // The path is looked up on each sample, so a child that is replaced by another of the same
        // name is picked up.
        Transform* target = c.path.empty() ? &root.transform() : root.transform().Find(c.path);
        if (!target) {
            Log::WarningOnce("animation clip '" + name + "': no object at '" + c.path + "' below '" + root.name() +
                             "'");
            continue;
        }
        // Channels without keys are skipped, so a clip that only moves an object leaves its
        // rotation and scale alone.
        if (!c.position.empty()) target->SetLocalPosition(Evaluate(c.position, t));
        if (!c.rotation.empty()) target->SetLocalRotation(Evaluate(c.rotation, t));
        if (!c.scale.empty()) target->SetLocalScale(Evaluate(c.scale, t));
    }
}

void AnimationClip::FireEvents(GameObject& root, Component& player, float from, float to, bool includeFrom) const {
    if (to < from) return;
    // By index and by copy: an event may add events to this clip while it runs.
    for (size_t i = 0; i < events_.size(); ++i) {
        const float t = events_[i].time;
        if (t > to) break;
        // An event exactly at `from` was fired by the step that ended there. Steps 0 to 0.5 and
        // 0.5 to 1 therefore fire an event at 0.5 once.
        if (t < from || (t == from && !includeFrom)) continue;
        if (events_[i].life && !events_[i].life->alive) continue;
        auto fn = events_[i].callback;
        Ref<GameObject> alive(&root);
        EngineInternal::Guard(root.engine(), &player, "animation event", [&] { fn(root); });
        // The callback may have destroyed the animated object, and the remaining events would be
        // handed a dead root.
        if (!alive) return;
    }
}

void ClipPlayback::Start(float at) {
    time = std::isfinite(at) ? std::max(at, 0.0f) : 0.0f;
    playing = true;
    fresh_ = true;
}

void ClipPlayback::Step(GameObject& root, Component& player, float dt) {
    if (!playing || !clip) return;
    // Hold the clip while its events run: one may drop it from its player.
    AnimationClipPtr hold = clip;
    const float len = hold->length();
    float rate = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.0f;
    float next = time + (std::isfinite(dt) ? dt : 0.0f) * rate;
    // Only the first step after Start includes its starting time, even when dt is 0.
    bool includeFrom = fresh_;
    fresh_ = false;
    Ref<Component> self(&player);
    if (wrapMode == WrapMode::Loop && len > 0.0f) {
        float from = time;
        // Every pass through the end fires that pass's events; a frame longer
        // than many loops is cut short rather than spinning.
        for (int pass = 0; next >= len && pass < 64; ++pass) {
            // With len 1, time 0.75 and a step of 0.5, next is 1.25: this fires what lies in 0.75
            // to 1, then the call below fires 0 to 0.25.
            hold->FireEvents(root, player, from, len, includeFrom);
            if (!self) return;
            next -= len;
            from = 0.0f;
            includeFrom = true;
        }
        // With len 0.125 and a step of 10 from 0, 64 passes use up 8 and leave 2; fmod brings that
        // to 0, and the events of the other 16 passes are not fired.
        if (next >= len) next = std::fmod(next, len);
        hold->FireEvents(root, player, from, next, includeFrom);
        if (!self) return;
        time = next;
        hold->Sample(root, time);
        return;
    }
    float end = std::min(next, len);
    hold->FireEvents(root, player, time, end, includeFrom);
    if (!self) return;
    time = end;
    hold->Sample(root, time);
    // Tests next, not the clipped time, after the last frame is posed. A Loop clip of length 0
    // also ends up here and stops.
    if (next >= len && wrapMode != WrapMode::ClampForever) playing = false;
}

}  // namespace engine
