#include "src/frontend/Global.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "src/frontend/PrefKeys.h"

namespace salon {

using engine::Prefs;

namespace {

// Active in the sense a scene means it: the object and all its parents are
// switched on. While a scene is being built its objects wake one after
// another, so a manager waking early still reaches the sources the scene
// is about to switch on, not only those already awake.
bool ActiveUpTheChain(const engine::GameObject& obj) {
    for (const engine::Transform* t = &obj.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

// A stored count below zero was not written by the game; it is treated as
// absent rather than locking every level or showing a debt.
bool StoredCount(std::string_view key, int& out) {
    if (!Prefs::HasKey(key)) return false;
    const int v = Prefs::GetInt(key);
    if (v < 0) {
        engine::Log::Warning("stored \"" + std::string(key) + "\" is " + std::to_string(v) +
                             ", below zero; it is set back to 0");
        return false;
    }
    out = v;
    return true;
}

}  // namespace

void Global::Awake() {
    if (!StoredCount(PrefKeys::CompletedLevels, compLevels)) {
        compLevels = 0;
        Prefs::SetInt(PrefKeys::CompletedLevels, 0);
    }
    // A menu may already have chosen a level; only the unset value is filled.
    if (Level == 0) Level = 1;
}

void Global::Start() {
    if (!StoredCount(PrefKeys::Coin, Coin)) {
        Coin = 0;
        Prefs::SetInt(PrefKeys::Coin, 0);
    }
    if (Level == 0) Level = 1;
}

void Global::SetMuteOnActiveSources(bool mute) {
    if (!engine::Engine::exists()) return;
    for (const auto& obj : engine::Engine::current().objects())
        if (ActiveUpTheChain(*obj))
            for (engine::AudioSource* s : obj->GetComponents<engine::AudioSource>()) s->mute = mute;
}

void Global::SoundOff() { SetMuteOnActiveSources(true); }

void Global::SoundOn() { SetMuteOnActiveSources(false); }

void Global::VolumeONOFF() {
    const bool muted = !Prefs::HasKey(PrefKeys::Volume) || Prefs::GetInt(PrefKeys::Volume) == 0;
    Prefs::SetInt(PrefKeys::Volume, muted ? 1 : 0);
}

void Global::ResetForTests() {
    Level = 0;
    compLevels = 0;
    Coin = 0;
    soundOn = true;
    cut = false;
    timeUp = false;
    prevHairStyle = -1;
    QIndex = 0;
    RIndex = 0;
}

}  // namespace salon
