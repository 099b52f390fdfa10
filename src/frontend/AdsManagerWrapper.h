#pragma once
// The game's ad service. These platforms have no advertising network and the
// game never goes online, so the service serves the studio's own house
// adverts: a strip at the top of the screen, a medium rectangle in the
// bottom-right corner, full-screen interstitials with a close button that
// comes after a moment, and short house videos, played full screen with the
// seconds left and a skip button.
//
// Loading is simulated on real time: a rewarded video is "loaded" a few
// seconds after start and again a few seconds after each show, and a
// full-screen advert no sooner than the first load of interstitials and then
// at most once a minute, so the paths where nothing is ready are met in play.
//
// While a full-screen advert is up the game under it is held (its scaled
// time stands still, whatever time scale it sets meanwhile); the advert's own
// canvas lies over every screen and takes every tap.
//
// Each call leaves a trace line of kind "ad" with its placement and outcome.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "src/common/AdService.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace salon {

class RewardedInterPanel;

class AdsManagerWrapper : public engine::Component, public AdService {
public:
    static inline engine::Ref<AdsManagerWrapper> Instance;

    // One of the studio's own promotions.
    struct HouseAdvert {
        std::string title;
        std::string text;
        engine::SpritePtr picture;
        engine::Color colour = engine::Color::white();
    };

    // The pieces one advert is shown on (a banner, the rectangle, the
    // interstitial): filled with the advert of the moment when shown.
    struct Face {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> backing, picture;
        engine::Ref<engine::Text> title, text;
    };

    // ----- timings, in real seconds
    float videoFirstLoadSeconds = 3.0f;
    float videoReloadSeconds = 4.0f;
    float interstitialFirstLoadSeconds = 30.0f;
    float interstitialGapSeconds = 60.0f;
    float closeAfterSeconds = 2.0f;
    // An app-open advert after the window was away at least this long.
    float appOpenAwaySeconds = 30.0f;

    // What is shown, in turn.
    std::vector<HouseAdvert> adverts;
    // The house videos (files of the app's media folder), in turn.
    std::vector<std::string> videos;

    // ----- the pieces content builds on the service's canvas
    Face banner, rect, interstitial;
    engine::Ref<engine::Button> interstitialClose;
    engine::Ref<engine::Text> interstitialHeading;
    engine::Ref<engine::GameObject> videoScreen;
    engine::Ref<engine::Image> videoPicture;
    engine::Ref<engine::Text> videoSeconds;
    engine::Ref<engine::Button> videoSkip;
    engine::Ref<RewardedInterPanel> RewardPanel;

    // ----- AdService
    void ShowBanner(BannerPosition position, BannerSize size) override;
    void ShowRectBanner(BannerPosition position, BannerSize size) override;
    void HideRectBanner() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(Reward reward) override;
    void ShowRewardedInterStitialHandler(Reward reward) override;
    void ShowRewardedInterStitial(Reward reward) override;
    void giveReward() override;
    engine::Rect TopBannerArea() const override;
    engine::Rect RectBannerArea() const override;

    // The window lost or regained the foreground (followed every frame from
    // the window's focus).
    void OnApplicationFocus(bool focused);

    // The close button of the interstitial, the skip button of a video.
    void CloseInterstitial();
    void SkipVideo();

    // What is up now, for the screens and for automation.
    bool fullScreenShowing() const { return showing_ != Showing::Nothing; }
    bool videoPlaying() const { return showing_ == Showing::Video; }
    bool closeOffered() const;
    // Whether a rewarded video is loaded, asked without a trace line (the
    // game's own question, IsRewardedVideoAvailable, notes a "no").
    bool videoReady() const { return VideoLoaded(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Showing { Nothing, Interstitial, Video };

    bool InterstitialReady() const;
    bool VideoLoaded() const;
    void ShowFace(Face& face);
    void HoldGame();
    void ReleaseGame();
    void StartVideo(const char* placement, Reward reward);
    void EndVideo(bool watched);
    void ShowFullScreen(const char* placement);
    static void Emit(const char* placement, const char* outcome);

    double now() const;

    // Where a banner is on screen, worked out once a frame: every element
    // that keeps clear of the banners asks each frame.
    struct Area {
        long long frame = -1;
        int width = 0, height = 0;
        engine::Rect rect;
    };
    engine::Rect AreaOnce(const engine::Ref<engine::GameObject>& root, Area& area) const;
    mutable Area topArea_, rectArea_;

    Showing showing_ = Showing::Nothing;
    std::string placement_;
    Reward reward_;
    double shownAt_ = 0;
    double videoReadyAt_ = 0;
    double interstitialReadyAt_ = 0;
    double awaySince_ = -1;
    bool focused_ = true;
    size_t nextAdvert_ = 0;
    size_t nextVideo_ = 0;
    int lastSecondsShown_ = -1;
};

}  // namespace salon
