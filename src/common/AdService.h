#pragma once
// What the game asks of the advertising service. The service is optional: a
// build or a scene without it simply has none registered, and every caller
// asks Current() first and skips its ad step when the answer is null.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace salon {

class AdService {
public:
    enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
    enum class BannerSize { Banner, SmartBanner, MediumRectangle };
    using Reward = std::function<void()>;

    virtual ~AdService() = default;

    virtual void ShowBanner(BannerPosition position, BannerSize size) = 0;
    virtual void ShowRectBanner(BannerPosition position, BannerSize size) = 0;
    virtual void HideRectBanner() = 0;
    // A full-screen advert when one is ready, else nothing.
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    // `reward` runs once, only after a video was watched to its end.
    virtual void ShowRewardedVideo(Reward reward) = 0;
    // Offers a rewarded interstitial (or a plain one when none is ready).
    virtual void ShowRewardedInterStitialHandler(Reward reward) = 0;
    // Shows the rewarded interstitial; `reward` runs once on completion.
    virtual void ShowRewardedInterStitial(Reward reward) = 0;
    // The service's own reward for a completed rewarded interstitial.
    virtual void giveReward() = 0;

    // Where the banners showing now cover the screen, in screen pixels
    // (bottom-left origin); an empty rect when that banner is not up. The
    // screens keep these places free of their controls.
    virtual engine::Rect TopBannerArea() const { return {}; }
    virtual engine::Rect RectBannerArea() const { return {}; }

    // Set before leaving the app on purpose (a store page): the next return
    // to the foreground brings no app-open advert, and clears the flag.
    bool AdShown = false;

    // The live service, or null. A registered service that has been destroyed
    // reads as null.
    static AdService* Current();
    // The component that is the service registers itself; a later
    // registration replaces an earlier one.
    static void Register(engine::Component& owner, AdService& service);
    static void Unregister(const AdService& service);
};

}  // namespace salon
