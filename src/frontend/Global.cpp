#include "src/frontend/Global.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "src/frontend/PrefKeys.h"

namespace salon {

using engine::Prefs;

namespace {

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

void Global::SetMuteOnAllSources(bool mute) {
    // A source switched off now (the tools of barber mode, a stored
    // speaker) plays once it is switched on; muting only the live ones
    // would let those sound in a muted game.
    if (engine::Engine::exists())
        for (const auto& obj : engine::Engine::current().objects())
            for (engine::AudioSource* s : obj->GetComponents<engine::AudioSource>()) s->mute = mute;
    engine::AudioListener::SetVolume(mute ? 0.0f : 1.0f);
}

void Global::SoundOff() { SetMuteOnAllSources(true); }

void Global::SoundOn() { SetMuteOnAllSources(false); }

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
    engine::AudioListener::SetVolume(1.0f);
}

}  // namespace salon
