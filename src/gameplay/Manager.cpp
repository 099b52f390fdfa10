/*
 * Holds a gameplay scene together: it switches on the object of the current level, handles pause,
 * endings and rewarded offers, offers scene services such as indicators and aprons, and fills the
 * results panel. Other objects reach it through the shared manager reference, and longer work runs
 * as Invoke timers or sequences. The time scale, the audio sources and the advert rectangle are
 * shared state, so whatever freezes play needs a matching call that frees it, such as Resume for
 * Pause or OK for obj. The level choice passes between scenes through Global::Level and the
 * CompletedLevels preference, which must be written before a scene is loaded. For results,
 * ResetLevelEndParameters clears the panel and SetLevelEndParameters counts up to one of three
 * outcomes: failed, customer done or level complete.
 */
#include "src/gameplay/Manager.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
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
#include "src/common/Saturate.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"
#include "src/frontend/ShopName.h"
// Scene services and the results panel.
#include <cmath>

#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenScale.h"
#include "src/common/Tags.h"
#include "src/frontend/Dialogue.h"
#include "src/frontend/WarningText.h"
#include "src/frontend/indicators/OffScreenIndicator.h"
#include "src/gameplay/ResultScreenshot.h"
#include "src/gameplay/TimerClock.h"
#include "src/interaction/ChefController.h"

namespace salon {

using engine::Prefs;

namespace {

// Restart looks for this name in the data folder and deletes the file once an ending has begun.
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
    // The direction is turned forward before the reset, so that the reset goes to the start of the
    // forward run even if the tween last ran in reverse. The second call then sets it moving from
    // there.
    tween.PlayForward();
    tween.ResetToBeginning();
    tween.PlayForward();
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void Manager::Awake() {
    // The first manager to wake keeps the shared reference. A later one takes it over only when
    // the reference reads as null, as it does once its object is destroyed.
    if (!manager) manager = engine::Ref<Manager>(this);
    // The bell's audio source is looked up through the shared reference on each call instead of
    // capturing this, so the function stays usable after this manager is gone and then returns
    // null.
    WarningText::bellSource = []() -> engine::AudioSource* {
        Manager* m = manager.get();
        return m ? m->source.get() : nullptr;
    };
    ResetValues();
    // A first run has no stored choice, so sound starts switched on: 1 means on and 0 means off.
    if (!Prefs::HasKey(PrefKeys::Volume)) Prefs::SetInt(PrefKeys::Volume, 1);
    if (Prefs::GetInt(PrefKeys::Volume) == 0) {
        ShowVolumeSprite(volOff);
        Global::SoundOff();
        // The tools ask this before they sound; a game that starts muted is
        // muted for them too.
        Global::soundOn = false;
    }
}

// The audio source is fetched here, after Awake, so it can still be null earlier. That is one
// reason why the methods that play or stop it check it first.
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
    // The top banner follows half a second after the first frame, once the rectangle has been
    // hidden and the interstitial offered.
    Invoke(&Manager::show, 0.5f, "show");
}

void Manager::OnApplicationQuit() {
    engine::Log::Info("Device Model - " + engine::Device::model() + "   Device Type - " + engine::Device::type() +
                      "   Device OS - " + engine::Device::operatingSystem() + "  is Quiting from GamePlay Level No.  " +
                      std::to_string(LevelNum));
}

void Manager::show() {
    if (AdService* ads = AdService::Current())
        ads->ShowBanner(AdService::BannerPosition::Top, AdService::BannerSize::SmartBanner);
}

// Also the target of the repeating timer that Resume starts.
void Manager::hide() {
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
}

// ---------------------------------------------------------------- level content

void Manager::ResetValues() {
    // Each fade handler in this class takes itself off the event as its first step, so it serves
    // one fade and a later fade does not run it again. ResetValues is also called directly, by
    // Awake, OnEnable and GoToGamePlay.
    Fade::OnFadedIn -= engine::bind(this, &Manager::ResetValues);
    // GPED turns true when an ending begins, whether a pass or a failure, and Restart reads it.
    // Clearing it here marks the level as running again.
    GPED = false;
    Submited = false;
    // Waking and enabling both reset the values: the music starts once.
    if (GamePlayMusic && !GamePlayMusic->isPlaying()) GamePlayMusic->Play();
    LevelCompSoundPlay = false;
    // Zero stands for no level chosen yet. A number that is already set, by the scene or by an
    // earlier reset, is kept even if Global::Level has changed since.
    if (LevelNum == 0) LevelNum = Global::Level;
    ActivateCurrentLevel();
}

void Manager::ActivateCurrentLevel() {
    // Level numbers count from 1 and the list from 0. With three levels, number 3 uses index 2,
    // while 0 and 4 are refused here before they can index outside the list.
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
    // Only switches a level on. Levels that were active before stay so until ResetAllLevels turns
    // them off.
    level->SetActive(true);
}

// The level is chosen when the timer fires, not when it is set, so a change of LevelNum during the
// delay counts.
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
    // The order matters: ResetValues switches the current level on, so clearing all levels after
    // it would leave the scene with no active level.
    ResetAllLevels();
    ResetValues();
    SetPanel(MainMenuRoot, false, "Manager", "MainMenuRoot");
    SetPanel(LevelSelectionRoot, false, "Manager", "LevelSelectionRoot");
}

// ---------------------------------------------------------------- pause and panels

void Manager::SetIndicatorOrder(int order) {
    // Callers pass 0 while a panel is up and 2 when play goes on, which moves the indicator canvas
    // down and back up in the drawing order.
    if (IndicatorCnv) IndicatorCnv->sortingOrder = order;
}

// Pauses each audio source the engine finds and returns the list. Pause keeps it so that Resume
// can continue the same sources, while the endings drop it. The music is paused by name as well,
// whether or not the search turned it up.
std::vector<engine::Ref<engine::AudioSource>> Manager::PauseAllAudio() {
    std::vector<engine::Ref<engine::AudioSource>> found;
    for (engine::AudioSource* s : gameObject().engine().FindObjectsOfType<engine::AudioSource>()) {
        s->Pause();
        found.emplace_back(s);
    }
    if (GamePlayMusic) GamePlayMusic->Pause();
    return found;
}

void Manager::Update() {
    // A window sent to the background pauses a running play behind the
    // pause panel, as a phone does with an app; the player resumes it.
    const bool focused = engine::Application::focused();
    // Without a pause panel the player would have no way to resume, so such a scene does not pause
    // by itself. A time scale of zero means something else has already stopped play.
    bool running = engine::Time::timeScale() > 0 && PausePenal;
    // A result or a note on the screen is no play running.
    for (const auto& panel : {PausePenal, LevelEndPanel, LevelFailPenal, ObjectivePenal, NotePanel, loading})
        if (panel && panel->activeInHierarchy()) running = false;
    // Acts on the moment focus is lost, not on its absence: frames with focus true, false, false
    // give one Pause. hadFocus_ is updated every frame, even when play is not running, so a panel
    // closed in the background does not trigger a late pause.
    if (hadFocus_ && !focused && running) Pause();
    hadFocus_ = focused;
}

void Manager::Pause() {
    if (AdService* ads = AdService::Current()) {
        OfferRewardedInterstitial(*ads);
        ads->ShowRectBanner(AdService::BannerPosition::BottomRight, AdService::BannerSize::MediumRectangle);
    }
    // The list is stored for Resume, which unpauses these sources. It replaces the list of the
    // previous pause.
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
    // This source may have been unpaused just above with the others. Stopping it keeps an effect
    // that the pause cut short from playing on now.
    if (source) source->Stop();
    SetTimeScale(1.0f);
    SetPanel(PausePenal, false, "Manager", "PausePenal");
    SetIndicatorOrder(2);
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
    // The banner can come back on its own; it is hidden again every few
    // seconds while play goes on.
    InvokeRepeating(&Manager::hide, 0.5f, 5.0f, "hide");
}

// Shows the objective with the game clock stopped. OK is the counterpart that starts the clock and
// puts the indicators back on top.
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

// Puts the level back into play: the music runs, the clock moves and GPED no longer reports an
// ending.
void Manager::checking() {
    if (GamePlayMusic) GamePlayMusic->Play();
    SetTimeScale(1.0f);
    GPED = false;
    SetPanel(ResumePanel, false, "Manager", "ResumePanel");
}

void Manager::Submit() { Submited = true; }

// ---------------------------------------------------------------- endings

void Manager::RecordCompletedLevel() {
    // The record only ever rises. Finishing level 2 again when the record is 5 leaves 5, and
    // finishing level 6 makes it 6. The level taken is Global::Level, not this scene's LevelNum.
    if (!Prefs::HasKey(PrefKeys::CompletedLevels) || Prefs::GetInt(PrefKeys::CompletedLevels) < Global::Level)
        Prefs::SetInt(PrefKeys::CompletedLevels, Global::Level);
}

void Manager::LevelComplete(float delay) {
    // Set at once rather than after the delay, so anything that reads GPED during the wait already
    // sees the level as ended.
    GPED = true;
    StartSequence(LevelCompleteProcessing(delay));
}

engine::Sequence Manager::LevelCompleteProcessing(float delay) {
    // Real-time waits: this sequence stops the game clock itself.
    co_await engine::RealSeconds(delay);
    // Everything is silenced before the completion sound starts. The other way round, this call
    // would pause the source that had just begun to play it.
    PauseAllAudio();
    LevelCompSoundPlay = true;
    if (source && levelCompleteSound) source->PlayOneShot(levelCompleteSound);
    SetTimeScale(0.0f);
    // The last level has nothing to go on to, so its button is hidden.
    if (nextLevelBtn) nextLevelBtn->SetActive(Global::Level != kLastLevel);
    // Recorded before the waits below, so progress is kept if the player leaves during them.
    // NextLevel also depends on it: it moves on from a level above 1 only when the record has
    // reached LevelNum.
    RecordCompletedLevel();
    co_await engine::RealSeconds(0.5f);
    if (LevelNum == 2 || LevelNum == 5 || LevelNum == 8 || LevelNum == 10) RatePanel();
    co_await engine::RealSeconds(0.25f);
}

void Manager::RatePanel() { SetPanel(RateUsPenal, true, "Manager", "RateUsPenal"); }

void Manager::LevelFailed(float time) {
    GPED = true;
    // Zero or a negative time means the default: LevelFailed(0) acts after 0.5 s and
    // LevelFailed(2) after 2 s.
    Invoke(&Manager::LevelFailProcessing, time > 0.0f ? time : 0.5f, "LevelFailProcessing");
}

void Manager::LevelFailProcessing() {
    // Drops calls that are still pending, so several LevelFailed calls in a row lead to one
    // failure sound.
    CancelInvoke(&Manager::LevelFailProcessing);
    // As with completion, the pause comes before the sound, or it would silence the failure clip
    // too.
    PauseAllAudio();
    if (source && levelFailSound) source->PlayOneShot(levelFailSound);
    SetTimeScale(0.0f);
}

// ---------------------------------------------------------------- leaving the level

void Manager::ReloadActiveScene() {
    engine::Engine& e = gameObject().engine();
    e.scenes().Load(e.scenes().activeName());
}

void Manager::NextLevel() {
    if (source) source->Stop();
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
    // With LevelNum 3 and a record of 3 or more, the next level is 4. Level 1 leads to 2 even
    // without a record, and in the remaining case Global::Level stays as it is.
    if (Prefs::GetInt(PrefKeys::CompletedLevels) >= LevelNum) Global::Level = LevelNum + 1;
    else if (LevelNum == 1) Global::Level = 2;
    // The endings stop the clock, so it is set going again before the next scene loads.
    SetTimeScale(1.0f);
    engine::Engine& e = gameObject().engine();
    // Loads the scene one place before this one in the engine's scene order, not this scene again.
    // The chosen level travels there in Global::Level.
    e.scenes().Load(e.scenes().activeIndex() - 1);
}

void Manager::skipNextLevel() {
    // Recording comes first because the choice of the next level below reads the same preference.
    RecordCompletedLevel();
    engine::Engine& e = gameObject().engine();
    // After the last level there is no number to move on to, so the player returns to the main
    // menu.
    if (LevelNum == kLastLevel) {
        SetTimeScale(1.0f);
        e.scenes().Load("MainMenu");
        return;
    }
    int next = 0;
    if (Prefs::GetInt(PrefKeys::CompletedLevels) >= LevelNum) next = LevelNum + 1;
    else if (LevelNum == 1) next = 2;
    // Zero means that no next level is open. The method then returns with the clock, the panels
    // and Global::Level untouched.
    if (next == 0) return;
    Global::Level = next;
    SetTimeScale(1.0f);
    // The loading panel gets a second on screen before snl reloads the scene. Global::Level is
    // already set by then, so the reloaded scene finds the new number.
    SetPanel(loading, true, "Manager", "loading");
    Invoke(&Manager::snl, 1.0f, "snl");
}

void Manager::snl() { ReloadActiveScene(); }

void Manager::Restart() {
    if (source) source->Stop();
    SetTimeScale(1.0f);
    // The result picture is deleted only when an ending has begun. The existence check covers an
    // ending that left no file behind.
    if (GPED && engine::DataFolder::Exists(kResultScreenshot)) engine::DataFolder::Delete(kResultScreenshot);
    ReloadActiveScene();
}

// Restarts like Restart but leaves the result picture in the data folder alone.
void Manager::RestartLCLF() {
    if (source) source->Stop();
    SetTimeScale(1.0f);
    ReloadActiveScene();
}

void Manager::MainMenu() {
    if (source) source->Stop();
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
    gameObject().engine().scenes().Load("MainMenu");
}

void Manager::Days() { gameObject().engine().scenes().Load("LevelSelection"); }

// ---------------------------------------------------------------- sound

void Manager::ShowVolumeSprite(const engine::SpritePtr& sprite) {
    engine::Button* button = Volume.get();
    if (!button) {
        engine::Log::WarningOnce("Manager: the sound button Volume is not set");
        return;
    }
    // Only an Image can take the sprite. A button drawn by another kind of graphic, or by none,
    // keeps its look and logs the problem once.
    if (auto* img = dynamic_cast<engine::Image*>(button->graphic())) img->sprite = sprite;
    else engine::Log::WarningOnce("Manager: the sound button has no image to show its state");
}

void Manager::VolumeOffOn() {
    // The stored value is the state before the press, so nonzero means sound is on and this press
    // turns it off. Sprite, sound and the soundOn flag change together, since the tools read that
    // flag before they sound.
    if (Prefs::GetInt(PrefKeys::Volume) != 0) {
        ShowVolumeSprite(volOff);
        Global::SoundOff();
        Global::soundOn = false;
    } else {
        ShowVolumeSprite(volOn);
        Global::SoundOn();
        Global::soundOn = true;
    }
    // Called after either branch. This method reads the volume preference but does not write it
    // itself.
    Global::VolumeONOFF();
}

void Manager::buttonClickSoundPlay() { playEffect(buttonClickSound); }

void Manager::playEffect(const engine::AudioClipPtr& effect) {
    // A missing source or clip is passed over in silence, so callers can hand in optional sounds
    // without checking them.
    if (source && effect) source->PlayOneShot(effect);
}

// ---------------------------------------------------------------- more-time offer

void Manager::PlaceGetMoreTimeOffer() {
    engine::TweenPosition* tween = GetMoreTimeDlgTween.get();
    if (!tween) {
        engine::Log::WarningOnce("Manager: the more-time offer dialog GetMoreTimeDlgTween is not set");
        return;
    }
    // The time is up or a hand-in is being judged: more time would come too late.
    if (Global::timeUp) return;
    SetPanel(engine::Ref<engine::GameObject>(&tween->gameObject()), true, "Manager", "GetMoreTimeDlgTween");
    ReplayForward(*tween);
    // The timer has two jobs: it takes the offer away after 8 s, and while it is pending it tells
    // WithdrawGetMoreTimeOffer that the offer is still up.
    Invoke(&Manager::RemoveGetMoreTimeOffer, 8.0f, "RemoveGetMoreTimeOffer");
}

void Manager::RemoveGetMoreTimeOffer() {
    engine::TweenPosition* tween = GetMoreTimeDlgTween.get();
    if (!tween) return;
    // The dialog slides out but its object stays active. No SetPanel call marks the change, so the
    // trace entry is written by hand.
    tween->PlayReverse();
    engine::Trace::Emit("panel", engine::JsonObject().Str("name", tween->gameObject().name()).Bool("shown", false));
}

void Manager::WithdrawGetMoreTimeOffer() {
    engine::TweenPosition* tween = GetMoreTimeDlgTween.get();
    // Up means placed, not yet sent away by its timer, its No or its reward.
    if (!tween || !tween->forward() || !IsInvoking(&Manager::RemoveGetMoreTimeOffer)) return;
    // Cancelled before the dialog is sent away, or the timer would fire later and send it away,
    // with its trace entry, a second time.
    CancelInvoke(&Manager::RemoveGetMoreTimeOffer);
    RemoveGetMoreTimeOffer();
}

void Manager::WatchVideoForCoins() {
    AdService* ads = AdService::Current();
    if (!ads || !ads->IsRewardedVideoAvailable()) return;
    // The video can end after the scene has gone, so the callback holds a reference that reads as
    // null then, instead of a raw this. The other rewarded videos do the same.
    engine::Ref<Manager> self(this);
    ads->ShowRewardedVideo([self] {
        if (Manager* m = self.get()) m->WatchedVideo();
    });
}

void Manager::WatchedVideo() {
    // A watched video pays 500 coins. The new total is written to the preferences right away, so
    // it does not depend on a later save.
    Global::Coin = SaturatingAdd(Global::Coin, 500);
    Prefs::SetInt(PrefKeys::Coin, Global::Coin);
}

void Manager::WatchVideoToResume() {
    AdService* ads = AdService::Current();
    if (!ads || !ads->IsRewardedVideoAvailable()) return;
    engine::Ref<Manager> self(this);
    ads->ShowRewardedVideo([self] {
        if (Manager* m = self.get()) m->ResumeLevel();
    });
}

// Closes the failure panel and lets play go on without giving time back. RewardMoreTime is the
// path that also revives the level clock.
void Manager::ResumeLevel() {
    SetPanel(LevelFailPenal, false, "Manager", "LevelFailPenal");
    // The rectangle came with the results; the play it would cover goes on.
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
    SetTimeScale(1.0f);
}

void Manager::WatchVideoToGetReward(int rewardInd) {
    // Kept in a member because Reward runs later, from the video's callback. The number is not
    // checked here: a value without a case of its own falls to the default in Reward and grants
    // nothing.
    rewardType = static_cast<RewardType>(rewardInd);
    AdService* ads = AdService::Current();
    if (!ads) return;
    if (ads->IsRewardedVideoAvailable()) {
        engine::Ref<Manager> self(this);
        ads->ShowRewardedVideo([self] {
            if (Manager* m = self.get()) m->Reward();
        });
        return;
    }
    if (engine::TweenPosition* tween = VideoNotAvailableDlg.get()) {
        SetPanel(engine::Ref<engine::GameObject>(&tween->gameObject()), true, "Manager", "VideoNotAvailableDlg");
        ReplayForward(*tween);
        // It says its word and goes, on real time: the results panel it
        // comes over holds the game still.
        StopSequence(noVideoDialog_);
        // A repeated request starts the three seconds afresh. With requests at 0 s and 2 s the
        // dialog leaves at 5 s, as the first timer has been stopped and cannot pull it away at 3
        // s.
        noVideoDialog_ = StartSequence(SlideNoVideoDialogOut());
    } else {
        engine::Log::WarningOnce("Manager: the no-video dialog VideoNotAvailableDlg is not set");
    }
}

engine::Sequence Manager::SlideNoVideoDialogOut() {
    co_await engine::RealSeconds(3.0f);
    if (engine::TweenPosition* tween = VideoNotAvailableDlg.get()) tween->PlayReverse();
}

void Manager::Reward() {
    switch (rewardType) {
        case RewardType::GetTime:
            RewardMoreTime();
            break;
        case RewardType::Revive:
            ReviveReward();
            break;
        case RewardType::GetMoreTime:
            RewardMoreTime();
            // Running in reverse is also what WithdrawGetMoreTimeOffer takes as a sign that the
            // offer has already been sent away.
            if (GetMoreTimeDlgTween) GetMoreTimeDlgTween->PlayReverse();
            break;
        case RewardType::ChangeShopName:
            // The clock must run before the name dialog is opened, because OpenNameDialog waits in
            // game time and would hang at a time scale of zero.
            SetTimeScale(1.0f);
            WatchedVideoToChangeName();
            break;
        default:
            // Any other value grants nothing.
            break;
    }
}

void Manager::RewardMoreTime() {
    if (TimerClock* clock = TimerClock::Instance.get()) {
        // The percentage is set before TimerRevived is called. A reward uses 50, while
        // LEResumeToComplete uses 100 for a new customer.
        clock->timerRevivalPercentage = 50.0f;
        clock->TimerRevived();
    } else {
        engine::Log::Warning("Manager: there is no level clock to give time back to");
    }
    SetPanel(LevelEndPanel, false, "Manager", "LevelEndPanel");
    // The rectangle came with the results; the play it would cover goes on.
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
    SetTimeScale(1.0f);
}

void Manager::ReviveReward() { RewardMoreTime(); }

void Manager::showVidNotPanel() {
    // A panel that is already up is left alone, so repeated calls neither replay its entrance nor
    // add a second timer to hide it.
    if (!vidNotPanel || vidNotPanel->activeSelf()) return;
    SetPanel(vidNotPanel, true, "Manager", "vidNotPanel");
    if (auto* tween = vidNotPanel->GetComponent<engine::TweenPosition>()) ReplayForward(*tween);
    Invoke(&Manager::vidNotPanelOff, 3.0f, "vidNotPanelOff");
}

void Manager::vidNotPanelOff() { SetPanel(vidNotPanel, false, "Manager", "vidNotPanel"); }

void Manager::WatchedVideoToChangeName() {
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
    StartSequence(OpenNameDialog());
}

engine::Sequence Manager::OpenNameDialog() {
    // The pause panel stays for one more second, then closes, and half a second later the naming
    // starts. The dialog is looked up only after the waits, so one that has gone by then ends in a
    // warning.
    co_await engine::Seconds(1.0f);
    SetPanel(PausePenal, false, "Manager", "PausePenal");
    co_await engine::Seconds(0.5f);
    if (ShopName* naming = changeShopName.get()) naming->TakeShopName();
    else engine::Log::Warning("Manager: this scene has no salon-name dialog to open");
}

// =====================================================================
// scene services
// =====================================================================

void Manager::ChangeCuttingSide(int nextSide) {
    // An empty list accepts any side, since the scene then has nothing of that kind to switch.
    // With lists of 4, 0 and 4 entries, side 3 fits and side 4 does not. Negative numbers are
    // caught by the earlier test, before the cast could turn them into huge ones.
    const auto fits = [nextSide](size_t count) { return count == 0 || static_cast<size_t>(nextSide) < count; };
    if (nextSide < 0 || !fits(hairChunksSingleMesh.size()) || !fits(hairChunksMultiMesh.size()) ||
        !fits(playerSidesPos.size())) {
        engine::Log::Warning("Manager: there is no cutting side " + std::to_string(nextSide) + "; the side stays " +
                             std::to_string(side));
        return;
    }
    // All checks are done by now, so a refused side leaves meshes, player and side untouched.
    const size_t n = static_cast<size_t>(nextSide);
    // The two sets complement each other: every side shows its single mesh except the one being
    // cut, which shows its multi-mesh version instead. Resetting whole lists first means the
    // previous side needs no special handling.
    for (const auto& chunk : hairChunksSingleMesh)
        if (chunk) chunk->SetActive(true);
    if (n < hairChunksSingleMesh.size() && hairChunksSingleMesh[n]) hairChunksSingleMesh[n]->SetActive(false);
    for (const auto& chunk : hairChunksMultiMesh)
        if (chunk) chunk->SetActive(false);
    if (n < hairChunksMultiMesh.size() && hairChunksMultiMesh[n]) hairChunksMultiMesh[n]->SetActive(true);
    if (cuttingPlayer && n < playerSidesPos.size() && playerSidesPos[n]) {
        // Position and rotation are copied in local space, so the player lands exactly on the
        // marker only if both have parents with the same placement.
        cuttingPlayer->SetLocalPosition(playerSidesPos[n]->localPosition());
        cuttingPlayer->SetLocalRotation(playerSidesPos[n]->localRotation());
    }
    side = nextSide;
}

// Changes only tools tagged Untagged, so a tool with some other tag keeps it. MakeToolsNotPickable
// is the reverse and touches only Pickable ones.
void Manager::MakeToolsPickable() {
    for (const auto& tool : tools)
        if (tool && tool->CompareTag(Tags::Untagged)) tool->SetTag(Tags::Pickable);
}

void Manager::MakeToolsNotPickable() {
    for (const auto& tool : tools)
        if (tool && tool->CompareTag(Tags::Pickable)) tool->SetTag(Tags::Untagged);
}

// Hangs up a fresh copy of the apron and returns its transform. The result is null when no
// template is set or no copy was made, so callers must check it.
engine::Transform* Manager::GenerateApron() {
    if (!apron) {
        engine::Log::Warning("Manager: no apron template is set; no apron is hung up");
        return nullptr;
    }
    engine::Vec3 position;
    engine::Quat rotation;
    if (apronHangingPoint) {
        position = apronHangingPoint->position();
        rotation = apronHangingPoint->rotation();
    } else {
        engine::Log::WarningOnce("Manager: apronHangingPoint is not set; aprons appear at the origin");
    }
    engine::GameObject* copy = gameObject().engine().Instantiate(apron, position, rotation);
    return copy ? &copy->transform() : nullptr;
}

OffScreenIndicator* Manager::Indicators(const char* caller) {
    // The overlay is searched for on first use and then remembered. If the reference reads as null
    // again, the next call repeats the search. The caller's name goes into the warning to show
    // which service went without it.
    if (!offScnInd) offScnInd = gameObject().engine().FindObjectOfType<OffScreenIndicator>();
    if (!offScnInd)
        engine::Log::WarningOnce(std::string("Manager: ") + caller + " has no off-screen indicator overlay to use");
    return offScnInd.get();
}

// Leaves this target as the only one marked, as all other indicators are cleared first.
// AddReplacingIndicator clears only those of the same kind, and MenuIndicator clears none.
void Manager::AddIndicatorTarget(engine::Transform* target, int ind) {
    if (OffScreenIndicator* overlay = Indicators("AddIndicatorTarget")) {
        overlay->RemoveAllIndicators();
        overlay->AddIndicator(target, ind);
    }
}

void Manager::RemoveIndicator(engine::Transform* target) {
    if (OffScreenIndicator* overlay = Indicators("RemoveIndicator")) overlay->RemoveIndicator(target);
}

void Manager::AddReplacingIndicator(engine::Transform* target, int id) {
    if (OffScreenIndicator* overlay = Indicators("AddReplacingIndicator")) {
        overlay->RemoveIndicatorsOfKind(id);
        overlay->AddIndicator(target, id);
    }
}

void Manager::RemoveAllIndicators() {
    if (OffScreenIndicator* overlay = Indicators("RemoveAllIndicators")) overlay->RemoveAllIndicators();
}

void Manager::CustomerCall() {
    playEffect(customerBell);
    if (Dialogue::DLG) Dialogue::DLG->UpdateDlg("Pick Up Menu & Take Order From Customer.");
    else engine::Log::WarningOnce("Manager: there is no dialogue bar for the customer's call");
}

void Manager::MenuIndicator() {
    if (OffScreenIndicator* overlay = Indicators("MenuIndicator")) overlay->AddIndicator(menu.get(), 0);
}

void Manager::MenuPicked() {
    if (!OrderPlace || OrderPlace->transform().childCount() == 0) {
        engine::Log::Warning("Manager: OrderPlace has no menu spot to point at");
        return;
    }
    // Child 0 of OrderPlace is the menu spot. The order spots of the levels follow from child 1
    // on.
    AddIndicatorTarget(OrderPlace->transform().GetChild(0), 0);
}

void Manager::OrderPlacing() {
    // Because child 0 is the menu spot, the level number serves directly as the child index. With
    // four children, levels 1 to 3 have a spot and level 4 is refused.
    if (!OrderPlace || LevelNum < 1 || LevelNum >= OrderPlace->transform().childCount()) {
        engine::Log::Warning("Manager: OrderPlace has no order spot for level " + std::to_string(LevelNum));
        return;
    }
    if (LevelNum > static_cast<int>(OrdersCountLevelwise.size())) {
        engine::Log::Warning("Manager: OrdersCountLevelwise has no order count for level " + std::to_string(LevelNum));
        return;
    }
    engine::Transform* spot = OrderPlace->transform().GetChild(LevelNum);
    spot->gameObject().SetActive(true);
    generalOrderPlacingPositions = spot;
    // The count list starts at 0, unlike the spots: level 3 uses child 3 but the count at index 2.
    // Both bounds are checked before the spot is switched on, so a refused level changes nothing.
    StartSequence(WaitForOrders(OrdersCountLevelwise[static_cast<size_t>(LevelNum - 1)]));
}

engine::Sequence Manager::WaitForOrders(int needed) {
    // Ends once PingOnEachOrderPlacement has raised the count far enough; a need of zero is met at
    // once. The ending then starts directly with a one-second delay, which is why GPED is set here
    // and not through LevelComplete.
    co_await engine::Until([this, needed] { return OrderPlacementCount >= needed; });
    GPED = true;
    StartSequence(LevelCompleteProcessing(1.0f));
}

void Manager::PingOnEachOrderPlacement() { ++OrderPlacementCount; }

void Manager::ShowPressAndHold(engine::GameObject* pNh) {
    // The stored key makes this a hint shown once, across runs as well as within a level.
    if (Prefs::HasKey(PrefKeys::PNH)) return;
    engine::TweenScale* tween = pNh ? pNh->GetComponent<engine::TweenScale>() : nullptr;
    if (!tween) {
        // Not shown, so not marked as shown either: a later call may still show it.
        engine::Log::Warning("Manager: the press-and-hold hint has no scale tween to play");
        return;
    }
    tween->PlayForward();
    Prefs::SetString(PrefKeys::PNH, "Shown");
    StartSequence(HidePressAndHold(tween));
}

// Takes a reference because the hint may be destroyed during the four seconds, in which case
// nothing is left to play back.
engine::Sequence Manager::HidePressAndHold(engine::Ref<engine::TweenScale> tween) {
    co_await engine::Seconds(4.0f);
    if (tween) tween->PlayReverse();
}

void Manager::StylesDialogue() {
    engine::TweenScale* tween = TaskStyle.get();
    if (!tween) {
        engine::Log::WarningOnce("Manager: the style thumbnail tween TaskStyle is not set");
        return;
    }
    // Works as a toggle: SDExpanded remembers which way the thumbnail went last, so each call
    // sends it the other way.
    if (SDExpanded) {
        tween->PlayReverse();
        SDExpanded = false;
    } else {
        ReplayForward(*tween);
        SDExpanded = true;
    }
}

void Manager::DisableObjects() {
    // The flag is flipped first and the objects then take its opposite, so a flag that turns true
    // switches them off and the next call brings them back.
    disableObjects = !disableObjects;
    for (const auto& obj : objectsToDisable)
        if (obj) obj->SetActive(!disableObjects);
}

void Manager::SetStateOfEverythingBack() {
    if (FPSPlayer) {
        // The player is switched off before being moved back to PlayerInitPos. The controller and
        // the character are only switched off and keep their places.
        FPSPlayer->SetActive(false);
        FPSPlayer->transform().SetPosition(PlayerInitPos);
    }
    if (BarberController) BarberController->SetActive(false);
    if (GameCharacter) GameCharacter->SetActive(false);
}

bool Manager::FastApproximatly(const engine::Vec3& a, const engine::Vec3& b, float threshold) {
    // The limit itself counts as close enough, so a threshold of 0 accepts equal points.
    return engine::Vec3::Distance(a, b) <= threshold;
}

// =====================================================================
// results panel
// =====================================================================

float Manager::CoinAward(float timeTaken, float optimalTime) {
    // Seconds over the optimal time. Up to half a minute over pays in full;
    // beyond it the pay falls smoothly toward half (250 / (d / 30) + 250 is
    // 500 at d = 30), so no finish pays more than 500.
    const float d = timeTaken - optimalTime;
    // At 60 s over, the pay is 250 / 2 + 250 = 375, and at 300 s over it is 25 + 250 = 275. The
    // negated test also sends a value that is not a number down the full-pay path, keeping it out
    // of the division.
    if (!(d > 30.0f)) return 500.0f;
    return 250.0f / (d / 30.0f) + 250.0f;
}

std::string Manager::FormatTimeTaken(float seconds) {
    // Whole minutes are rounded down and the rest becomes seconds: 125 s gives 2 and 5, shown as
    // "02 : 05", while 119.6 s gives 1 and 60, shown as "01 : 60".
    const int m = static_cast<int>(std::floor(seconds / 60.0f));
    // Seconds round half to even, so 59.5 s reads 60: the panel shows the
    // count as it stands rather than carrying into the minutes.
    const int s = static_cast<int>(std::nearbyint(std::fmod(seconds, 60.0f)));
    std::string text = (m < 10 ? "0" : "") + std::to_string(m);
    text += " : ";
    text += (s <= 9 ? "0" : "") + std::to_string(s);
    return text;
}

std::string Manager::FormatAccuracy(float fill) {
    // Rounds to the nearest whole percent, so a fill of 0.756 reads 76%.
    return std::to_string(static_cast<int>(std::round(fill * 100.0f))) + "%";
}

void Manager::ResetLevelEndParameters() {
    // A count still running from the last result would write over the new one.
    StopSequence(accuracyBarCount_);
    for (engine::TweenPosition* tween : {LEPenalResumeToComplete.get(), LEPenalResumeToFail.get()}) {
        if (!tween) continue;
        // Each tween is left hidden at the start of its forward run, so SetLevelEndParameters only
        // has to activate the right one and play it.
        tween->gameObject().SetActive(false);
        tween->PlayForward();
        tween->ResetToBeginning();
    }
    // The banners and heading of the last result go too, so a pass after a
    // failure never shows both verdicts at once.
    for (const auto& banner : {customerTaskComplete, customerTaskFailed})
        if (banner) banner->SetActive(false);
    if (LevelCompleteHeading) LevelCompleteHeading->gameObject().SetActive(false);
    if (AccuracyBar) AccuracyBar->SetFillAmount(0.0f);
    if (TimeTaken) TimeTaken->text = "00:00";
    if (AccuracyTxt) AccuracyTxt->text = "0%";
    // Takes the last customer's picture off the panel, so it is not shown beside the new result
    // before LoadScreenShot has run.
    if (LEScreenShot) LEScreenShot->sprite = nullptr;
}

engine::Sequence Manager::TweekAccuracyBar(float percentage) {
    // The bar can only show 0..1; a judgement outside it (a cut measured
    // against a lowered start) ends the count at the bar's limit instead of
    // counting for ever toward a fill the bar can never take.
    const float goal = std::isfinite(percentage) ? engine::Clamp01(percentage) : 0.0f;
    float t = 0.0f;
    float fill = 0.0f;
    if (AccuracyBar) AccuracyBar->SetFillAmount(0.0f);
    // The exact comparison relies on Lerp giving the goal itself once t reaches 2 s. With a goal
    // of 0.8 the bar stands at 0.4 and the text at 40% after one second. A goal of 0 skips the
    // loop, leaving the bar empty and the text as it was.
    while (fill != goal) {
        fill = engine::Lerp(0.0f, goal, t / 2.0f);
        if (AccuracyBar) AccuracyBar->SetFillAmount(fill);
        if (AccuracyTxt) AccuracyTxt->text = FormatAccuracy(fill);
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

engine::Sequence Manager::TweekTimeTaken(float timeTaken) {
    float c = 0.0f;
    float t = 0.0f;
    // Counts up over two seconds, the same span as the accuracy bar: for 90 s taken, the text
    // reads "00 : 45" after one second. A time of zero or less ends at once and leaves the text
    // unchanged.
    while (c < timeTaken) {
        c = engine::Lerp(0.0f, timeTaken, t / 2.0f);
        t += engine::Time::deltaTime();
        if (TimeTaken) TimeTaken->text = FormatTimeTaken(c);
        co_await engine::NextFrame();
    }
}

engine::Sequence Manager::SetLevelEndParameters(float accuracy, float timeTaken, float optimalTime,
                                                [[maybe_unused]] float timeOfLevel, bool LevelCompletionStatus,
                                                bool customersEnd) {
    StopSequence(accuracyBarCount_);
    // The bar runs beside this sequence, while the time count below is awaited. The verdict
    // therefore appears only after the time has been counted out, and the handle lets the next
    // result stop a bar that is still moving.
    accuracyBarCount_ = StartSequence(TweekAccuracyBar(accuracy));
    co_await TweekTimeTaken(timeTaken);
    if (AdService* ads = AdService::Current()) {
        OfferRewardedInterstitial(*ads);
        ads->ShowRectBanner(AdService::BannerPosition::BottomRight, AdService::BannerSize::MediumRectangle);
    }
    // Worked out for every outcome and reported in the trace, but added to the player's coins only
    // when the level is complete.
    coinCount = CoinAward(timeTaken, optimalTime);
    co_await engine::RealSeconds(0.25f);

    const char* variant = "failed";
    // Failure is tested first, so a failed last customer fails the level even though no customers
    // are left.
    if (!LevelCompletionStatus) {
        if (nextLevelBtn) nextLevelBtn->SetActive(false);
        SetPanel(customerTaskFailed, true, "Manager", "customerTaskFailed");
        if (engine::TweenPosition* tween = LEPenalResumeToFail.get()) {
            tween->gameObject().SetActive(true);
            tween->PlayForward();
        }
    } else if (customersEnd) {
        variant = "complete";
        if (CoinCount) CoinCount->text = std::to_string(static_cast<long long>(std::round(coinCount)));
        // Shown before LevelCompleteProcessing starts, which hides it again on the last level. In
        // the opposite order the button could stay visible there.
        SetPanel(nextLevelBtn, true, "Manager", "nextLevelBtn");
        if (LevelCompleteHeading) LevelCompleteHeading->gameObject().SetActive(true);
        GPED = true;
        StartSequence(LevelCompleteProcessing(0.0f));
        Global::Coin = SaturatingAdd(Global::Coin, static_cast<int>(coinCount));
        Prefs::SetInt(PrefKeys::Coin, Global::Coin);
    } else {
        variant = "done";
        SetPanel(customerTaskComplete, true, "Manager", "customerTaskComplete");
        if (engine::TweenPosition* tween = LEPenalResumeToComplete.get()) {
            tween->gameObject().SetActive(true);
            tween->PlayForward();
        }
        // The next customer's apron will hang there.
        AddIndicatorTarget(apronHangingPoint.get(), 0);
        // Play stays frozen on this result until LEResumeToComplete starts the clock for the next
        // customer.
        SetTimeScale(0.0f);
    }
    // The trace carries the accuracy as it was judged, not as the bar shows it: 1.2 is reported as
    // 120 while the bar stops at 100%.
    engine::Trace::Emit("results", engine::JsonObject()
                                       .Str("variant", variant)
                                       .Num("accuracy", accuracy * 100.0f)
                                       .Str("time", FormatTimeTaken(timeTaken))
                                       .Num("coins", coinCount));
}

void Manager::LEResumeToComplete() {
    SetPanel(LevelEndPanel, false, "Manager", "LevelEndPanel");
    // The rectangle came with the results; the play it would cover goes on.
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
    // The tool held for the last customer goes back to its place, so the next one starts with an
    // empty hand.
    if (chefController) chefController->DropRightHandObjectBackToPosition();
    else engine::Log::WarningOnce("Manager: chefController is not set; the held tool stays in hand");
    if (WarningText::warning) WarningText::warning->ShowWarning("Now Move To Next Customer.");
    SetTimeScale(1.0f);
    if (TimerClock* clock = TimerClock::Instance.get()) {
        // The elapsed time is cleared before the clock is revived at 100 percent, so the next
        // customer gets a full turn instead of what was left of the last one.
        clock->ResetCurTime();
        clock->timerRevivalPercentage = 100.0f;
        clock->TimerRevived();
    } else {
        engine::Log::Warning("Manager: there is no level clock to restart for the next customer");
    }
    // The next customer starts from nothing: an empty bar, and no Done
    // until their own cut has gone far enough.
    if (innerBar) innerBar->SetFillAmount(0);
    if (DoneBtn) DoneBtn->SetActive(false);
}

// Only clears the screen. Unlike LEResumeToComplete, it leaves the time scale, the level clock and
// the held tool as they are.
void Manager::LEResumeToFail() {
    SetPanel(LevelEndPanel, false, "Manager", "LevelEndPanel");
    // The rectangle came with the results; the play it would cover goes on.
    if (AdService* ads = AdService::Current()) ads->HideRectBanner();
}

engine::Sequence Manager::TakeScreenshot() {
    // The name is kept in a member because LoadScreenShot reads it later, so a picture has to be
    // taken before it can be loaded.
    imageName = ResultScreenshot::kFileName;
    co_await ResultScreenshot::Take(canvas, imageName);
}

engine::Sequence Manager::LoadScreenShot() { co_await ResultScreenshot::Load(LEScreenShot, imageName); }

void Manager::RateUs() { SetPanel(RateUsPenal, true, "Manager", "RateUsPenal"); }

void Manager::Later() { SetPanel(RateUsPenal, false, "Manager", "RateUsPenal"); }

void Manager::Rate_yes() {
    engine::Application::OpenURL(storePageUrl);
    SetPanel(RateUsPenal, false, "Manager", "RateUsPenal");
}

}  // namespace salon
