/*
 * Keeps a list of named clip states and moves the playing ones on whenever Advance runs. Play
 * picks one state and stops the rest; Advance hands each playing state to ClipPlayback::Step,
 * which fires its events and poses the object. Those events may call back into AddClip, RemoveClip
 * or Play, so a removed state is parked in removed_ and freed by Compact once advancing_ is false
 * again.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

AnimationState* Animation::Find(std::string_view n) {
    for (auto& s : states_)
        if (s && s->name == n) return s.get();
    return nullptr;
}
const AnimationState* Animation::Find(std::string_view n) const {
    for (const auto& s : states_)
        if (s && s->name == n) return s.get();
    return nullptr;
}

void Animation::AddClip(AnimationClipPtr c, std::string n) {
    if (!c) {
        Log::Warning("Animation on '" + name() + "': AddClip without a clip; ignored");
        return;
    }
    if (n.empty()) n = c->name;
    // Drops the old state of that name first, so names stay unique and Find has one answer.
    RemoveClip(n);
    auto s = std::make_unique<AnimationState>();
    s->name = std::move(n);
    s->playback.clip = c;
    // The wrap is copied here; changing the clip's wrapMode later does not reach a state already
    // added.
    s->playback.wrapMode = c->wrapMode;
    states_.push_back(std::move(s));
}

void Animation::RemoveClip(std::string_view n) {
    for (auto& s : states_)
        if (s && s->name == n) {
            // Parked, not freed: it may be the clip whose event is running.
            removed_.push_back(std::move(s));
        }
    Compact();
}

void Animation::Compact() {
    std::erase_if(states_, [](const auto& s) { return s == nullptr; });
    if (!advancing_) removed_.clear();
}

int Animation::GetClipCount() const { return static_cast<int>(states_.size()); }

AnimationState* Animation::GetState(std::string_view n) { return Find(n); }

bool Animation::Play() {
    if (!clip) {
        Log::WarningOnce("Animation on '" + name() + "': Play() without a default clip");
        return false;
    }
    // Looked up by name: if a state called like the default clip already exists, that one plays,
    // even when it holds another clip.
    if (!Find(clip->name)) AddClip(clip);
    return Play(clip->name);
}

bool Animation::Play(std::string_view n) {
    AnimationState* target = Find(n);
    if (!target) {
        Log::WarningOnce("Animation on '" + name() + "': no clip named '" + std::string(n) + "'");
        return false;
    }
    for (auto& s : states_)
        if (s.get() != target) s->playback.playing = false;
    if (!target->playback.playing) target->playback.Start(0.0f);
    return true;
}

// Clears the time and the playing flag but does not pose the object, which stays as it was last
// sampled.
void Animation::Stop() {
    for (auto& s : states_) {
        s->playback.playing = false;
        s->playback.time = 0.0f;
    }
}

void Animation::Stop(std::string_view n) {
    if (AnimationState* s = Find(n)) {
        s->playback.playing = false;
        s->playback.time = 0.0f;
    }
}

void Animation::Rewind(std::string_view n) {
    if (AnimationState* s = Find(n)) s->playback.time = 0.0f;
}

bool Animation::isPlaying() const {
    for (const auto& s : states_)
        if (s->playback.playing) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view n) const {
    const AnimationState* s = Find(n);
    return s && s->playback.playing;
}

void Animation::Sample() {
    for (auto& s : states_)
        if (s->playback.playing) s->playback.clip->Sample(gameObject(), s->playback.time);
}

void Animation::Advance(float dt) {
    advancing_ = true;
    // The states present when the frame began; ones added by events wait a frame.
    std::vector<AnimationState*> now;
    for (auto& s : states_)
        if (s && s->playback.playing) now.push_back(s.get());
    for (AnimationState* s : now) {
        bool stillHere = false;
        // An earlier event in this loop may have removed this state. Comparing addresses works
        // because parked states are not freed while advancing_ is set, so a new state cannot take
        // over the address.
        for (auto& k : states_) stillHere = stillHere || k.get() == s;
        if (stillHere && s->playback.playing) s->playback.Step(gameObject(), *this, dt);
    }
    advancing_ = false;
    Compact();
}

void Animation::Awake() {
    if (clip && !Find(clip->name)) AddClip(clip);
    if (auto* s = AnimatorSystem::Of(gameObject().engine())) s->Register(*this);
}

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

// The time goes back to 0 here, so an automatic Play on the next enable starts over instead of
// resuming.
void Animation::OnDisable() { Stop(); }

}  // namespace engine
