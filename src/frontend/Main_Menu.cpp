/*
 * Runs the main menu. OnEnable brings back the sound, quality and resolution choices, replays the
 * tweens, starts the music and shows the note on a first run; Start clears the rectangle banner
 * and asks for the top one half a second later. The remaining methods are the actions behind the
 * menu's panels, links and settings. Quality and resolution work through their drop-downs: the
 * handler reads the entry showing, applies it and notes it in Global, from which OnEnable sets the
 * drop-down when the menu opens again.
 */
#include "src/frontend/Main_Menu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "src/common/AdService.h"
#include "src/common/Panels.h"
#include "src/common/Saturate.h"
#include "src/frontend/Global.h"
#include "src/frontend/MenuSupport.h"
#include "src/frontend/PrefKeys.h"

namespace salon {

using engine::Prefs;

// The position in this list is the drop-down entry: 0 is high, 1 medium, 2 low. The checks for 0
// to 2 elsewhere rely on there being exactly three.
const std::vector<int>& Main_Menu::QualityLevels() {
    static const std::vector<int> levels{engine::QualitySettings::kHigh, engine::QualitySettings::kMedium,
                                         engine::QualitySettings::kLow};
    return levels;
}

// Looked up at each call and null when the object has no audio source, so callers check it.
engine::AudioSource* Main_Menu::Source() { return gameObject().GetComponent<engine::AudioSource>(); }

void Main_Menu::OnEnable() {
    // What was chosen earlier in this run; choosing an entry runs its handler.
    if (RDropDown) RDropDown->SetValue(Global::RIndex);
    if (QDropDown) QDropDown->SetValue(Global::QIndex);

    // Global::VolumeONOFF counts a missing key as muted; storing 1 on the first run makes its
    // first flip turn the sound off rather than on.
    if (!Prefs::HasKey(PrefKeys::Volume)) Prefs::SetInt(PrefKeys::Volume, 1);
    if (Prefs::GetInt(PrefKeys::Volume) == 0) {
        ShowVolume(volOff);
        Global::SoundOff();
    }

    if (Prefs::HasKey(PrefKeys::Quality)) {
        const int stored = Prefs::GetInt(PrefKeys::Quality);
        // A stored number outside 0 to 2 is passed over, and the drop-down keeps the entry it has.
        if (stored >= 0 && stored <= 2 && QDropDown) {
            // The stored choice is shown and, through the drop-down's handler,
            // applied; an entry already showing is applied all the same.
            const bool same = QDropDown->value() == stored;
            QDropDown->SetValue(stored);
            // If entry 1 is stored and already showing, SetValue changes nothing that would run
            // the handler, so it is called directly.
            if (same) QualitySetting();
        }
    } else {
        Prefs::SetInt(PrefKeys::Quality, 0);
        if (QDropDown) QDropDown->SetValue(0);
    }

    for (const auto& t : positionTweenObjects)
        if (t) ReplayForward(*t);
    for (const auto& t : scaleTweenObjects)
        if (t) ReplayForward(*t);

    engine::Time::SetTimeScale(1.0f);
    if (engine::AudioSource* src = Source()) {
        if (bgm) src->PlayOneShot(bgm);
    } else {
        engine::Log::WarningOnce("Main_Menu: the menu has no audio source for its music");
    }

    // The key's presence decides, not its text. It is written as the note appears, so the note
    // does not return even if the game ends before it is closed.
    if (!Prefs::HasKey(PrefKeys::Note)) {
        SetPanel(NotePenal, true, "Main_Menu", "NotePenal");
        Prefs::SetString(PrefKeys::Note, "Shown");
    }
}

void Main_Menu::Start() {
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
    Invoke(&Main_Menu::ShowBanner, 0.5f, "ShowBanner");
}

void Main_Menu::ShowBanner() {
    if (AdService* ads = AdService::Current())
        ads->ShowBanner(AdService::BannerPosition::Top, AdService::BannerSize::SmartBanner);
}

void Main_Menu::Play() { gameObject().engine().scenes().Load("LevelSelection"); }

// One flag serves all the elements and turns over only after the loop, so a single press sends
// every tween the same way and the next press sends them back.
void Main_Menu::Slider() {
    for (const auto& t : SliderElements) {
        if (!t) continue;
        if (sliderSlided) t->PlayReverse();
        else t->PlayForward();
    }
    sliderSlided = !sliderSlided;
}

void Main_Menu::HideNote() { SetPanel(NotePenal, false, "Main_Menu", "NotePenal"); }

// Opens the exit question with the rectangle banner beside it; No takes both away again, and Yes
// quits.
void Main_Menu::Back() {
    OfferRewardedInterstitial();
    if (AdService* ads = AdService::Current()) {
        ads->ShowRectBanner(AdService::BannerPosition::BottomRight, AdService::BannerSize::MediumRectangle);
    }
    SetPanel(ExitPanel, true, "Main_Menu", "ExitPanel");
}

void Main_Menu::No() {
    SetPanel(ExitPanel, false, "Main_Menu", "ExitPanel");
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
}

void Main_Menu::Yes() {
    engine::Log::Info("Main_Menu: the player left the game");
    gameObject().engine().Quit();
}

void Main_Menu::buttonClickSound() {
    if (engine::AudioSource* src = Source(); src && buttonClip) src->PlayOneShot(buttonClip);
}

// The page name serves only the warning, which tells which address is empty; nothing is opened
// then.
void Main_Menu::Open(const std::string& url, const char* page) {
    if (url.empty()) {
        engine::Log::Warning(std::string("Main_Menu: no address is set for the ") + page);
        return;
    }
    engine::Application::OpenURL(url);
}

void Main_Menu::Rate_yes() { Open(pages.store, "game's store page"); }
void Main_Menu::MoreApps() { Open(pages.developer, "developer's page"); }
void Main_Menu::YouTube() { Open(pages.videoChannel, "video channel"); }
void Main_Menu::FaceBook() { Open(pages.socialPage, "social page"); }
void Main_Menu::GPlus() { Open(pages.secondSocialPage, "second social page"); }
void Main_Menu::RateUs() {}
void Main_Menu::Later() {}

void Main_Menu::ShowVolume(const engine::SpritePtr& sprite) {
    for (const auto& b : Volume) {
        if (!b) continue;
        // Every volume button gets the same picture; one whose graphic is not an image is skipped.
        if (auto* img = dynamic_cast<engine::Image*>(b->graphic())) img->sprite = sprite;
    }
}

// The sound is flipped first, and the result picks the picture for the new state.
void Main_Menu::VolumeOffOn() { ShowVolume(FlipSound() ? volOn : volOff); }

void Main_Menu::Settings() {
    SetPanel(SettingsPanel, true, "Main_Menu", "SettingsPanel");
    engine::GameObject* panel = SettingsPanel.get();
    // The tween to replay sits on the panel's first child; a panel without children is simply
    // shown.
    if (!panel || panel->transform().childCount() == 0) return;
    if (auto* t = panel->transform().GetChild(0)->gameObject().GetComponent<engine::TweenPosition>()) ReplayForward(*t);
}

void Main_Menu::SeetingsCancel() { SetPanel(SettingsPanel, false, "Main_Menu", "SettingsPanel"); }

void Main_Menu::QualitySetting() {
    if (!QDropDown) {
        engine::Log::WarningOnce("Main_Menu: the quality drop-down QDropDown is not set");
        return;
    }
    const int entry = QDropDown->value();
    if (entry >= 0 && entry <= 2) {
        engine::QualitySettings::SetQualityLevel(QualityLevels()[static_cast<size_t>(entry)]);
        Prefs::SetInt(PrefKeys::Quality, entry);
    }
    // Noted even when the entry is out of range, although such an entry is neither applied nor
    // stored.
    Global::QIndex = entry;
}

void Main_Menu::ResolutionSetting() {
    if (!RDropDown) {
        engine::Log::WarningOnce("Main_Menu: the resolution drop-down RDropDown is not set");
        return;
    }
    const int entry = RDropDown->value();
    const int count = static_cast<int>(std::size(kResolutions));
    if (entry >= 0 && entry < count) {
        int w = kResolutions[entry].width, h = kResolutions[entry].height;
        // Entry 0 stands for the display's own size, asked for at the moment of the choice, so the
        // numbers in the first table row are not used.
        if (entry == 0) {
            w = engine::Screen::nativeWidth();
            h = engine::Screen::nativeHeight();
        }
        // In a window the window takes the size; in full screen the display does.
        engine::Screen::SetResolution(w, h, engine::Screen::fullScreen());
    }
    // Kept only in Global, so the choice survives scene changes but not a restart; quality is also
    // written to the preferences.
    Global::RIndex = entry;
}

// Adds a completed level in the preferences only; Global::compLevels catches up when the level
// selection starts and reads them. With 2 stored, 3 is written and the selection then opens four
// levels.
void Main_Menu::Reward() {
    SetPanel(loading, true, "Main_Menu", "loading");
    const int done = Prefs::HasKey(PrefKeys::CompletedLevels) ? Prefs::GetInt(PrefKeys::CompletedLevels) : 0;
    // Unbounded by design: each reward opens one more level, however many.
    Prefs::SetInt(PrefKeys::CompletedLevels, SaturatingAdd(done, 1));
    // The one-second wait keeps the loading panel in view before the scene changes.
    Invoke(&Main_Menu::LoadLevelSelection, 1.0f, "LoadLevelSelection");
}

void Main_Menu::LoadLevelSelection() { gameObject().engine().scenes().Load("LevelSelection"); }

}  // namespace salon
