/*
 * Runs the level selection screen. Start copies the stored progress and coins into Global, then
 * unlocks buttons and fills the coin texts from there, so the copying has to come first. Choosing
 * a level records it in Global, whose static fields outlive the scene, and loads "GamePlay" behind
 * the loading panel. Going back waits for the fader's OnFadedIn event before it loads "MainMenu".
 * A rewarded video raises the completed count, stores it and unlocks again.
 */
#include "src/frontend/EnvoirnmentSelection.h"

#include <algorithm>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Trace.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "src/common/AdService.h"
#include "src/common/Panels.h"
#include "src/frontend/Fade.h"
#include "src/frontend/Global.h"
#include "src/frontend/MenuSupport.h"
#include "src/frontend/PrefKeys.h"

namespace salon {

using engine::Prefs;

void EnvoirnmentSelection::Start() {
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
    OfferRewardedInterstitial();
    // Only a stored 0 mutes; with no stored setting the sound is left as it is.
    if (Prefs::HasKey(PrefKeys::Volume) && Prefs::GetInt(PrefKeys::Volume) == 0) {
        ShowVolume(volOff);
        Global::SoundOff();
    }
    // Without a stored balance the one already in Global stays; a stored -5 counts as 0.
    if (Prefs::HasKey(PrefKeys::Coin)) Global::Coin = std::max(0, Prefs::GetInt(PrefKeys::Coin));
    Global::compLevels = std::max(0, Prefs::GetInt(PrefKeys::CompletedLevels));
    for (const auto& t : positionTweenObjects)
        if (t) ReplayForward(*t);
    if (LevelNum == 0) LevelNum = 1;
    engine::Time::SetTimeScale(1.0f);
    OpenLevels(false);
    UpdateCoin();
    source = gameObject().GetComponent<engine::AudioSource>();
    if (source) {
        source->clip = bgm;
        source->Play();
    } else {
        engine::Log::WarningOnce("EnvoirnmentSelection: the screen has no audio source for its music");
    }
    if (Global::compLevels > kVideoUnlockLimit) SetPanel(WathBtn, false, "EnvoirnmentSelection", "WathBtn");
    if (Fade::Do) Fade::Do->FadeOut(7.5f);
    else engine::Log::WarningOnce("EnvoirnmentSelection: the scene has no fader; it opens without fading");
    Invoke(&EnvoirnmentSelection::ShowBanner, 0.5f, "ShowBanner");
}

void EnvoirnmentSelection::ShowBanner() {
    if (AdService* ads = AdService::Current())
        ads->ShowBanner(AdService::BannerPosition::Top, AdService::BannerSize::SmartBanner);
}

// Every level up to one past the completed count can be played: its button
// takes touches and its padlock goes (or, after an unlock, the whole lock).
void EnvoirnmentSelection::OpenLevels(bool hideLock) {
    // With 2 levels completed, open is 3 and the locks at indexes 0, 1 and 2 are handled. A count
    // beyond the list is harmless, as the loop also stops at its end.
    const size_t open = static_cast<size_t>(std::max(0, Global::compLevels)) + 1;
    for (size_t i = 0; i < locks.size() && i < open; ++i) {
        engine::GameObject* lock = locks[i].get();
        if (!lock) continue;
        if (engine::Button* b = lock->GetComponentInParent<engine::Button>()) b->interactable = true;
        if (hideLock) {
            lock->SetActive(false);
        } else if (lock->transform().childCount() > 0) {
            lock->transform().GetChild(0)->gameObject().SetActive(false);
        }
    }
}

// Global::Level has to be set before Play starts the load, since this component and its LevelNum
// go with the scene.
void EnvoirnmentSelection::Level(int levelnum) {
    LevelNum = levelnum;
    Global::Level = levelnum;
    Play();
}

void EnvoirnmentSelection::Play() {
    if (source) source->Stop();
    StartSequence(Loading());
}

engine::Sequence EnvoirnmentSelection::Loading() {
    SetPanel(loading, true, "EnvoirnmentSelection", "loading");
    // Leaves the loading panel on screen for a moment before the load begins.
    co_await engine::Seconds(0.1f);
    co_await LoadWithBar("GamePlay", lodingBar);
}

void EnvoirnmentSelection::Back() {
    // Subscribed before the fade starts, so the event cannot be missed. At speed 7.5 each frame
    // adds 0.075 of alpha, so the screen is covered after 14 steps and the menu loads then.
    Fade::OnFadedIn += engine::bind(this, &EnvoirnmentSelection::LoadMainMenu);
    if (Fade::Do) {
        Fade::Do->FadeIn(7.5f);
    } else {
        engine::Log::Warning("EnvoirnmentSelection: no fader to cover the way back; going at once");
        LoadMainMenu();
    }
}

void EnvoirnmentSelection::LoadMainMenu() {
    // OnFadedIn is static and outlives this scene; a handler left in it would be called again by
    // the next fade-in of any screen.
    Fade::OnFadedIn -= engine::bind(this, &EnvoirnmentSelection::LoadMainMenu);
    gameObject().engine().scenes().Load("MainMenu");
}

void EnvoirnmentSelection::WatchVideoToUnlockLevel() {
    AdService* ads = AdService::Current();
    if (!ads || !ads->IsRewardedVideoAvailable()) return;
    // The reward may come after this screen is gone; it then finds no one.
    ads->ShowRewardedVideo([self = engine::Ref<EnvoirnmentSelection>(this)] {
        if (self) self->UnlockNextLevel();
    });
}

void EnvoirnmentSelection::UnlockNextLevel() {
    // The limit itself still passes: 3 completed levels become 4, and from 4 on a reward changes
    // nothing.
    if (Global::compLevels > kVideoUnlockLimit) return;
    ++Global::compLevels;
    Prefs::SetInt(PrefKeys::CompletedLevels, Global::compLevels);
    // Goes over every open level again, not just the new one, and this time switches off the whole
    // lock object.
    OpenLevels(true);
}

// Writes the balance once; a later change of Global::Coin shows only after another call.
void EnvoirnmentSelection::UpdateCoin() {
    for (const auto& t : Coins)
        if (t) t->text = std::to_string(Global::Coin);
}

void EnvoirnmentSelection::playSound() {
    if (source && buttonClip) source->PlayOneShot(buttonClip);
}

void EnvoirnmentSelection::ShowVolume(const engine::SpritePtr& sprite) {
    engine::Button* b = Volume.get();
    if (!b) return;
    // A button whose graphic is not an image keeps its look.
    if (auto* img = dynamic_cast<engine::Image*>(b->graphic())) img->sprite = sprite;
}

void EnvoirnmentSelection::VolumeOffOn() { ShowVolume(FlipSound() ? volOn : volOff); }

}  // namespace salon
