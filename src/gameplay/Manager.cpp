#include "src/gameplay/Manager.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TweenPosition.h"
#include "src/common/AdService.h"
#include "src/common/Panels.h"
#include "src/frontend/Fade.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"

namespace salon {

using engine::Prefs;

namespace {

constexpr const char* kResultScreenshot = "Level.png";

void SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }

// The rewarded interstitial the game offers always pays the service's own
// reward; the service is looked up again when the reward is due, since an
// advert can outlive the scene that asked for it.
void OfferRewardedInterstitial(AdService& ads) {
    ads.ShowRewardedInterStitialHandler([] {
        if (AdService* a = AdService::Current()) a->giveReward();
    });
}

// Plays a tween forward from its very start, whichever way it ran last.
void ReplayForward(engine::Tween& tween) {
    tween.PlayForward();
    tween.ResetToBeginning();
    tween.PlayForward();
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void Manager::Awake() {
    if (!manager) manager = engine::Ref<Manager>(this);
    ResetValues();
    if (!Prefs::HasKey(PrefKeys::Volume)) Prefs::SetInt(PrefKeys::Volume, 1);
    if (Prefs::GetInt(PrefKeys::Volume) == 0) {
        ShowVolumeSprite(volOff);
        Global::SoundOff();
    }
}

void Manager::OnEnable() {
    source = gameObject().GetComponent<engine::AudioSource>();
    ResetValues();
    SetPanel(FPSCotrollerPanel, true, "Manager", "FPSCotrollerPanel");
}

void Manager::Start() {
    // The music's object may have woken after this manager while the scene
    // was built, when it could not start yet; by the first frame it can.
    if (GamePlayMusic && !GamePlayMusic->isPlaying()) GamePlayMusic->Play();
    if (AdService* ads = AdService::Current()) {
        ads->HideRectBanner();
        OfferRewardedInterstitial(*ads);
    }
    Invoke(&Manager::show, 0.5f, "show");
}

void Manager::OnApplicationQuit() {
    engine::Log::Info("Device Model - " + engine::Device::model() + "   Device Type - " + engine::Device::type() +
                      "   Device OS - " + engine::Device::operatingSystem() +
                      "  is Quiting from GamePlay Level No.  " + std::to_string(LevelNum));
}

void Manager::show() {
    if (AdService* ads = AdService::Current())
        ads->ShowBanner(AdService::BannerPosition::Top, AdService::BannerSize::SmartBanner);
}

void Manager::hide() {
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
}

// ---------------------------------------------------------------- level content

void Manager::ResetValues() {
    Fade::OnFadedIn -= engine::bind(this, &Manager::ResetValues);
    GPED = false;
    Submited = false;
    if (GamePlayMusic) GamePlayMusic->Play();
    LevelCompSoundPlay = false;
    if (LevelNum == 0) LevelNum = Global::Level;
    ActivateCurrentLevel();
}

void Manager::ActivateCurrentLevel() {
    if (LevelNum < 1 || LevelNum > static_cast<int>(levels.size())) {
        engine::Log::Warning("Manager: level " + std::to_string(LevelNum) + " has no level object (" +
                             std::to_string(levels.size()) + " levels); the scene runs without a level");
        return;
    }
    const auto& level = levels[static_cast<size_t>(LevelNum - 1)];
    if (!level) {
        engine::Log::Warning("Manager: the object of level " + std::to_string(LevelNum) + " is not set");
        return;
    }
    level->SetActive(true);
}

void Manager::SpawnLevelManager(float delay) { Invoke(&Manager::SpawnInvoke, delay, "SpawnInvoke"); }

void Manager::SpawnInvoke() { ActivateCurrentLevel(); }

void Manager::ResetAllLevels() {
    Fade::OnFadedIn -= engine::bind(this, &Manager::ResetAllLevels);
    for (const auto& level : levels)
        if (level) level->SetActive(false);
}

// ---------------------------------------------------------------- in-scene screens

void Manager::GoToMainMenu() {
    Fade::OnFadedIn -= engine::bind(this, &Manager::GoToMainMenu);
    SetPanel(LevelSelectionRoot, false, "Manager", "LevelSelectionRoot");
    SetPanel(MainMenuRoot, true, "Manager", "MainMenuRoot");
}

void Manager::GoToLevelSelection() {
    Fade::OnFadedIn -= engine::bind(this, &Manager::GoToLevelSelection);
    SetPanel(MainMenuRoot, false, "Manager", "MainMenuRoot");
    SetPanel(LevelSelectionRoot, true, "Manager", "LevelSelectionRoot");
}

void Manager::GoToGamePlay() {
    Fade::OnFadedIn -= engine::bind(this, &Manager::GoToGamePlay);
    ResetAllLevels();
    ResetValues();
    SetPanel(MainMenuRoot, false, "Manager", "MainMenuRoot");
    SetPanel(LevelSelectionRoot, false, "Manager", "LevelSelectionRoot");
}

// ---------------------------------------------------------------- pause and panels

void Manager::SetIndicatorOrder(int order) {
    if (IndicatorCnv) IndicatorCnv->sortingOrder = order;
}

std::vector<engine::Ref<engine::AudioSource>> Manager::PauseAllAudio() {
    std::vector<engine::Ref<engine::AudioSource>> found;
    for (engine::AudioSource* s : gameObject().engine().FindObjectsOfType<engine::AudioSource>()) {
        s->Pause();
        found.emplace_back(s);
    }
    if (GamePlayMusic) GamePlayMusic->Pause();
    return found;
}

void Manager::Pause() {
    if (AdService* ads = AdService::Current()) {
        OfferRewardedInterstitial(*ads);
        ads->ShowRectBanner(AdService::BannerPosition::BottomRight, AdService::BannerSize::MediumRectangle);
    }
    audioSources = PauseAllAudio();
    SetTimeScale(0.0f);
    SetPanel(PausePenal, true, "Manager", "PausePenal");
    SetIndicatorOrder(0);
}

void Manager::Resume() {
    // Sources destroyed while paused (a served customer, say) read as null.
    for (const auto& s : audioSources)
        if (s) s->UnPause();
    if (GamePlayMusic) GamePlayMusic->Play();
    if (source) source->Stop();
    SetTimeScale(1.0f);
    SetPanel(PausePenal, false, "Manager", "PausePenal");
    SetIndicatorOrder(2);
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
    // The banner can come back on its own; it is hidden again every few
    // seconds while play goes on.
    InvokeRepeating(&Manager::hide, 0.5f, 5.0f, "hide");
}

void Manager::obj() {
    SetTimeScale(0.0f);
    SetPanel(ObjectivePenal, true, "Manager", "ObjectivePenal");
    SetIndicatorOrder(0);
}

void Manager::OK() {
    if (source) source->Stop();
    SetTimeScale(1.0f);
    SetPanel(ObjectivePenal, false, "Manager", "ObjectivePenal");
    SetIndicatorOrder(2);
}

void Manager::NoteOk() {
    SetPanel(NotePanel, false, "Manager", "NotePanel");
    SetTimeScale(1.0f);
}

void Manager::checking() {
    if (GamePlayMusic) GamePlayMusic->Play();
    SetTimeScale(1.0f);
    GPED = false;
    SetPanel(ResumePanel, false, "Manager", "ResumePanel");
}

void Manager::Submit() { Submited = true; }

// ---------------------------------------------------------------- endings

void Manager::RecordCompletedLevel() {
    if (!Prefs::HasKey(PrefKeys::CompletedLevels) || Prefs::GetInt(PrefKeys::CompletedLevels) < Global::Level)
        Prefs::SetInt(PrefKeys::CompletedLevels, Global::Level);
}

void Manager::LevelComplete(float delay) {
    GPED = true;
    StartSequence(LevelCompleteProcessing(delay));
}

engine::Sequence Manager::LevelCompleteProcessing(float delay) {
    // Real-time waits: this sequence stops the game clock itself.
    co_await engine::RealSeconds(delay);
    PauseAllAudio();
    LevelCompSoundPlay = true;
    if (source && levelCompleteSound) source->PlayOneShot(levelCompleteSound);
    SetTimeScale(0.0f);
    if (nextLevelBtn) nextLevelBtn->SetActive(Global::Level != kLastLevel);
    RecordCompletedLevel();
    co_await engine::RealSeconds(0.5f);
    if (LevelNum == 2 || LevelNum == 5 || LevelNum == 8 || LevelNum == 10) RatePanel();
    co_await engine::RealSeconds(0.25f);
}

void Manager::RatePanel() { SetPanel(RateUsPenal, true, "Manager", "RateUsPenal"); }

void Manager::LevelFailed(float time) {
    GPED = true;
    Invoke(&Manager::LevelFailProcessing, time > 0.0f ? time : 0.5f, "LevelFailProcessing");
}

void Manager::LevelFailProcessing() {
    CancelInvoke(&Manager::LevelFailProcessing);
    PauseAllAudio();
    if (source && levelFailSound) source->PlayOneShot(levelFailSound);
    SetTimeScale(0.0f);
}

// ---------------------------------------------------------------- leaving the level

void Manager::ReloadActiveScene() {
    engine::Engine& e = gameObject().engine();
    e.LoadScene(e.activeSceneName());
}

void Manager::NextLevel() {
    if (source) source->Stop();
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
    if (Prefs::GetInt(PrefKeys::CompletedLevels) >= LevelNum) Global::Level = LevelNum + 1;
    else if (LevelNum == 1) Global::Level = 2;
    SetTimeScale(1.0f);
    engine::Engine& e = gameObject().engine();
    e.LoadScene(e.activeSceneIndex() - 1);
}

void Manager::skipNextLevel() {
    RecordCompletedLevel();
    engine::Engine& e = gameObject().engine();
    if (LevelNum == kLastLevel) {
        SetTimeScale(1.0f);
        e.LoadScene("MainMenu");
        return;
    }
    int next = 0;
    if (Prefs::GetInt(PrefKeys::CompletedLevels) >= LevelNum) next = LevelNum + 1;
    else if (LevelNum == 1) next = 2;
    if (next == 0) return;
    Global::Level = next;
    SetTimeScale(1.0f);
    SetPanel(loading, true, "Manager", "loading");
    Invoke(&Manager::snl, 1.0f, "snl");
}

void Manager::snl() { ReloadActiveScene(); }

void Manager::Restart() {
    if (source) source->Stop();
    SetTimeScale(1.0f);
    if (GPED && engine::DataFolder::Exists(kResultScreenshot)) engine::DataFolder::Delete(kResultScreenshot);
    ReloadActiveScene();
}

void Manager::RestartLCLF() {
    if (source) source->Stop();
    SetTimeScale(1.0f);
    ReloadActiveScene();
}

void Manager::MainMenu() {
    if (source) source->Stop();
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
    gameObject().engine().LoadScene("MainMenu");
}

void Manager::Days() { gameObject().engine().LoadScene("LevelSelection"); }

// ---------------------------------------------------------------- sound

void Manager::ShowVolumeSprite(const engine::SpritePtr& sprite) {
    engine::Button* button = Volume.get();
    if (!button) {
        engine::Log::WarningOnce("Manager: the sound button Volume is not set");
        return;
    }
    if (auto* img = dynamic_cast<engine::Image*>(button->graphic())) img->sprite = sprite;
    else engine::Log::WarningOnce("Manager: the sound button has no image to show its state");
}

void Manager::VolumeOffOn() {
    if (Prefs::GetInt(PrefKeys::Volume) != 0) {
        ShowVolumeSprite(volOff);
        Global::SoundOff();
        Global::soundOn = false;
    } else {
        ShowVolumeSprite(volOn);
        Global::SoundOn();
        Global::soundOn = true;
    }
    Global::VolumeONOFF();
}

void Manager::buttonClickSoundPlay() { playEffect(buttonClickSound); }

void Manager::playEffect(const engine::AudioClipPtr& effect) {
    if (source && effect) source->PlayOneShot(effect);
}

// ---------------------------------------------------------------- more-time offer

void Manager::PlaceGetMoreTimeOffer() {
    engine::TweenPosition* tween = GetMoreTimeDlgTween.get();
    if (!tween) {
        engine::Log::WarningOnce("Manager: the more-time offer dialog GetMoreTimeDlgTween is not set");
        return;
    }
    SetPanel(engine::Ref<engine::GameObject>(&tween->gameObject()), true, "Manager", "GetMoreTimeDlgTween");
    ReplayForward(*tween);
    Invoke(&Manager::RemoveGetMoreTimeOffer, 8.0f, "RemoveGetMoreTimeOffer");
}

void Manager::RemoveGetMoreTimeOffer() {
    engine::TweenPosition* tween = GetMoreTimeDlgTween.get();
    if (!tween) return;
    tween->PlayReverse();
    engine::Trace::Emit("panel",
                        engine::JsonObject().Str("name", tween->gameObject().name()).Bool("shown", false));
}

}  // namespace salon
