/*
 * Runs the house adverts around one state, showing_: nothing, an interstitial or a video. Each way
 * into a full-screen advert first requires nothing to be showing, so two never overlap. Showing
 * one holds the engine; Update then reveals the close button or follows the video, and
 * CloseInterstitial or EndVideo clears the state, sets the next ready time and releases the
 * engine. A caller's reward waits in reward_ and runs last, after a watched video. Banners stand
 * outside this state.
 */
#include "src/frontend/AdsManagerWrapper.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/FullScreenVideo.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/common/Saturate.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"
#include "src/frontend/RewardedInterPanel.h"

namespace salon {

namespace {

constexpr const char* kBanner = "banner";
constexpr const char* kRect = "rect banner";
constexpr const char* kInterstitial = "interstitial";
constexpr const char* kRewardedVideo = "rewarded video";
constexpr const char* kRewardedInterstitial = "rewarded interstitial";
constexpr const char* kAppOpen = "app open";

void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

engine::Rect AreaOf(const engine::Ref<engine::GameObject>& o) {
    if (!Shown(o)) return {};
    const auto* rt = o->GetComponent<engine::RectTransform>();
    return rt ? rt->screenRect() : engine::Rect{};
}

}  // namespace

// Unscaled time keeps the close delay and the loading waits running while an advert holds the
// game's scaled time still.
double AdsManagerWrapper::now() const { return engine::Time::unscaledTime(); }

void AdsManagerWrapper::Emit(const char* placement, const char* outcome) {
    engine::Trace::Emit("ad", engine::JsonObject().Str("placement", placement).Str("outcome", outcome));
}

void AdsManagerWrapper::Awake() {
    if (Instance && Instance.get() != this) {
        // One service a run: a second copy (a scene built again) stands down.
        engine::Destroy(&gameObject());
        return;
    }
    Instance = engine::Ref<AdsManagerWrapper>(this);
    AdService::Register(*this, *this);
    videoReadyAt_ = now() + videoFirstLoadSeconds;
    interstitialReadyAt_ = now() + interstitialFirstLoadSeconds;
}

void AdsManagerWrapper::OnDestroy() {
    // A duplicate that stood down in Awake ends here, so its destruction does not unregister the
    // running service.
    if (Instance.get() != this) return;
    AdService::Unregister(*this);
    Instance = nullptr;
    // An advert up at this moment will never reach its own close, so the hold must be lifted here
    // or the game stays frozen.
    if (showing_ != Showing::Nothing) ReleaseGame();
}

// ---------------------------------------------------------------- banners

void AdsManagerWrapper::ShowFace(Face& face) {
    if (!face.root) return;
    // One counter serves banner, rectangle and interstitial: with three adverts the turns go 0, 1,
    // 2, 0. An empty list shows the face as it stands.
    if (!adverts.empty()) {
        const HouseAdvert& a = adverts[nextAdvert_++ % adverts.size()];
        if (face.title) face.title->text = a.title;
        if (face.text) face.text->text = a.text;
        if (face.picture && a.picture) face.picture->sprite = a.picture;
        if (face.backing) face.backing->color = a.colour;
    }
    SetShown(face.root, true);
}

void AdsManagerWrapper::ShowBanner(BannerPosition position, BannerSize size) {
    if (position != BannerPosition::Top || size != BannerSize::SmartBanner)
        engine::Log::WarningOnce("ads: the house banner is a full-width strip at the top; it is shown there");
    if (!banner.root) {
        Emit(kBanner, "not available");
        return;
    }
    // A banner already up stays as it is.
    if (!Shown(banner.root)) ShowFace(banner);
    Emit(kBanner, "shown");
}

void AdsManagerWrapper::ShowRectBanner(BannerPosition position, BannerSize size) {
    if (position != BannerPosition::BottomRight || size != BannerSize::MediumRectangle)
        engine::Log::WarningOnce("ads: the house rectangle is a medium rectangle at the bottom right; it is shown there");
    if (!rect.root) {
        Emit(kRect, "not available");
        return;
    }
    if (!Shown(rect.root)) ShowFace(rect);
    Emit(kRect, "shown");
}

void AdsManagerWrapper::HideRectBanner() {
    if (!Shown(rect.root)) return;  // nothing up: nothing to do, nothing to say
    SetShown(rect.root, false);
    Emit(kRect, "hidden");
}

engine::Rect AdsManagerWrapper::AreaOnce(const engine::Ref<engine::GameObject>& root, Area& area) const {
    if (!Shown(root)) {
        // Forgetting the frame forces a new measurement if the banner comes back within the same
        // frame.
        area.frame = -1;
        return {};
    }
    const long long frame = gameObject().engine().frameCount();
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // One measurement serves the whole frame unless the screen size changes, because the stored
    // pixels belong to the old size.
    if (area.frame != frame || area.width != w || area.height != h) area = {frame, w, h, AreaOf(root)};
    return area.rect;
}

engine::Rect AdsManagerWrapper::TopBannerArea() const { return AreaOnce(banner.root, topArea_); }
engine::Rect AdsManagerWrapper::RectBannerArea() const { return AreaOnce(rect.root, rectArea_); }

// ---------------------------------------------------------------- full screen

bool AdsManagerWrapper::InterstitialReady() const {
    return showing_ == Showing::Nothing && now() >= interstitialReadyAt_;
}

bool AdsManagerWrapper::VideoLoaded() const {
    // The empty check also protects StartVideo, which takes a remainder by videos.size().
    if (showing_ != Showing::Nothing || videos.empty() || now() < videoReadyAt_) return false;
    engine::FullScreenVideo* player = engine::FullScreenVideo::Of(engine::Engine::current());
    return player && player->hasDecoder();
}

void AdsManagerWrapper::HoldGame() { engine::Engine::current().SetHeld(true); }

void AdsManagerWrapper::ReleaseGame() { engine::Engine::current().SetHeld(false); }

// Serves both interstitials and app-open adverts and checks nothing itself: callers must have made
// sure that showing_ is Nothing and interstitial.root is set.
void AdsManagerWrapper::ShowFullScreen(const char* placement) {
    showing_ = Showing::Interstitial;
    placement_ = placement;
    shownAt_ = now();
    HoldGame();
    if (interstitialHeading) interstitialHeading->text = placement_ == kAppOpen ? "Welcome back!" : "";
    ShowFace(interstitial);
    // The button may still be active from the last advert; Update brings it back once
    // closeAfterSeconds have passed.
    SetShown(interstitialClose ? engine::Ref<engine::GameObject>(&interstitialClose->gameObject()) : nullptr, false);
    Emit(placement, "shown");
}

void AdsManagerWrapper::ShowInterstitial() {
    if (!InterstitialReady() || !interstitial.root) {
        Emit(kInterstitial, "not available");
        return;
    }
    ShowFullScreen(kInterstitial);
}

bool AdsManagerWrapper::closeOffered() const {
    return showing_ == Showing::Interstitial && interstitialClose && interstitialClose->gameObject().activeInHierarchy();
}

void AdsManagerWrapper::CloseInterstitial() {
    // The delay is checked here too, not left to the hidden button: with 2 s, an advert shown at
    // 10 s ignores a call at 11.5 s and can close from 12 s.
    if (showing_ != Showing::Interstitial || now() - shownAt_ < closeAfterSeconds) return;
    SetShown(interstitial.root, false);
    showing_ = Showing::Nothing;
    // The gap runs from the close, not the showing: closed at 100 s, the next interstitial is
    // ready at 160 s.
    interstitialReadyAt_ = now() + interstitialGapSeconds;
    ReleaseGame();
    Emit(placement_.c_str(), "completed");
}

bool AdsManagerWrapper::IsRewardedVideoAvailable() {
    const bool loaded = VideoLoaded();
    if (!loaded) Emit(kRewardedVideo, "not available");
    return loaded;
}

void AdsManagerWrapper::ShowRewardedVideo(Reward reward) {
    // A video is only ever shown when asked for, and only a loaded one.
    if (!VideoLoaded()) {
        Emit(kRewardedVideo, "not available");
        return;
    }
    StartVideo(kRewardedVideo, std::move(reward));
}

void AdsManagerWrapper::ShowRewardedInterStitialHandler(Reward reward) {
    // The offer needs both the interstitial gap to be over and a video loaded. Otherwise a plain
    // interstitial is tried, which makes its own check and pays no reward.
    if (RewardPanel && InterstitialReady() && VideoLoaded()) {
        // Handed over before the panel goes active, so the reward is in place when the panel
        // wakes.
        RewardPanel->Reward = std::move(reward);
        RewardPanel->gameObject().SetActive(true);
        Emit(kRewardedInterstitial, "offered");
        return;
    }
    ShowInterstitial();
}

void AdsManagerWrapper::ShowRewardedInterStitial(Reward reward) {
    if (!VideoLoaded()) {
        Emit(kRewardedInterstitial, "not available");
        return;
    }
    StartVideo(kRewardedInterstitial, std::move(reward));
}

void AdsManagerWrapper::StartVideo(const char* placement, Reward reward) {
    engine::FullScreenVideo* player = engine::FullScreenVideo::Of(engine::Engine::current());
    // Callers must have passed VideoLoaded, or the list could be empty. The turn advances even if
    // playing fails, so the next try takes the next file.
    const std::string file = videos[nextVideo_++ % videos.size()];
    const bool muted = engine::Prefs::GetInt(PrefKeys::Volume, 1) == 0;
    if (!player ||
        !player->Play(file, engine::Color::black(), engine::FullScreenVideo::ControlMode::Hidden, muted)) {
        // The player said why; a video that does not play pays nothing.
        videoReadyAt_ = now() + videoReloadSeconds;
        Emit(placement, "failed");
        return;
    }
    // The skip button and the seconds lie over the picture: the service
    // draws the picture on its own canvas.
    player->SetCoversInterface(false);
    showing_ = Showing::Video;
    placement_ = placement;
    reward_ = std::move(reward);
    shownAt_ = now();
    // No count of seconds is ever -1, so the first countdown in Update writes the label.
    lastSecondsShown_ = -1;
    HoldGame();
    SetShown(videoScreen, true);
    if (videoPicture) videoPicture->sprite = nullptr;
    Emit(placement, "shown");
}

void AdsManagerWrapper::SkipVideo() {
    if (showing_ != Showing::Video) return;
    if (engine::FullScreenVideo* player = engine::FullScreenVideo::Of(engine::Engine::current())) player->Stop();
    // Ending at once sets showing_ back to Nothing, so Update does not take the stopped player for
    // a second ending.
    EndVideo(false);
}

void AdsManagerWrapper::EndVideo(bool watched) {
    // The reward is taken out and the state cleared before it runs at the bottom, so a reward that
    // calls back into the service finds no advert showing and cannot be paid twice.
    Reward reward = std::move(reward_);
    reward_ = nullptr;
    showing_ = Showing::Nothing;
    SetShown(videoScreen, false);
    if (videoPicture) videoPicture->sprite = nullptr;
    videoReadyAt_ = now() + videoReloadSeconds;
    // A rewarded interstitial restarts the interstitial gap as well, even when skipped; a plain
    // rewarded video does not. Ended at 200 s, it leaves the next video at 204 s and the next
    // interstitial at 260 s.
    if (placement_ == kRewardedInterstitial) interstitialReadyAt_ = now() + interstitialGapSeconds;
    ReleaseGame();
    const std::string placement = placement_;
    Emit(placement.c_str(), watched ? "completed" : "skipped");
    if (watched && reward) {
        Emit(placement.c_str(), "rewarded");
        reward();
    }
}

void AdsManagerWrapper::giveReward() {
    // The sum stops at the top of int: 2147483600 plus 100 gives 2147483647.
    Global::Coin = SaturatingAdd(Global::Coin, 100);
    engine::Prefs::SetInt(PrefKeys::Coin, Global::Coin);
    engine::Trace::Emit("ad", engine::JsonObject()
                                  .Str("placement", kRewardedInterstitial)
                                  .Str("outcome", "coins")
                                  .Int("coins", 100)
                                  .Int("balance", Global::Coin));
}

// ---------------------------------------------------------------- the foreground

void AdsManagerWrapper::OnApplicationFocus(bool focused) {
    if (!focused) {
        // A negative awaySince_ means not away. Only the first loss sets it, so a repeated one
        // does not shorten the absence.
        if (awaySince_ < 0) awaySince_ = now();
        return;
    }
    if (awaySince_ < 0) return;
    const double away = now() - awaySince_;
    awaySince_ = -1;
    // Tested before the length of the absence, so even a short trip uses up the flag.
    if (AdShown) {
        // The player left through one of our own buttons (a store page).
        AdShown = false;
        Emit(kAppOpen, "skipped");
        return;
    }
    if (away < appOpenAwaySeconds) return;
    if (showing_ != Showing::Nothing || !interstitial.root) {
        Emit(kAppOpen, "not available");
        return;
    }
    ShowFullScreen(kAppOpen);
}

// ---------------------------------------------------------------- every frame

void AdsManagerWrapper::Update() {
    // The window's focus is the foreground the app-open advert greets.
    if (const bool focused = engine::Application::focused(); focused != focused_) {
        focused_ = focused;
        OnApplicationFocus(focused);
    }
    if (showing_ == Showing::Interstitial) {
        if (interstitialClose && now() - shownAt_ >= closeAfterSeconds)
            SetShown(engine::Ref<engine::GameObject>(&interstitialClose->gameObject()), true);
        return;
    }
    if (showing_ != Showing::Video) return;
    engine::FullScreenVideo* player = engine::FullScreenVideo::Of(engine::Engine::current());
    if (!player || !player->isPlaying()) {
        // Only a video that ran to its end counts as watched; one stopped by
        // a scene change or a broken file pays nothing.
        const bool ended = player && player->lastOutcome() == "ended";
        if (!ended) engine::Log::Warning("ads: the house video stopped before its end; no reward");
        EndVideo(ended);
        return;
    }
    // Tried each frame until the player has a picture; after that the sprite is kept.
    if (videoPicture && !videoPicture->sprite)
        if (engine::TexturePtr picture = player->picture())
            videoPicture->sprite =
                engine::Sprite::Create(picture, engine::Rect{0, 0, static_cast<float>(picture->width()),
                                                             static_cast<float>(picture->height())});
    // Rounded up, so 2.7 s left reads 3 and 0 appears only at the end; max keeps a time past the
    // duration from going negative.
    const int left = std::max(0, static_cast<int>(std::ceil(player->duration() - player->time())));
    if (videoSeconds && left != lastSecondsShown_) {
        lastSecondsShown_ = left;
        videoSeconds->text = "Reward in " + std::to_string(left) + " s";
    }
}

}  // namespace salon
