// The house ad service as the game ships it, over an empty scene: the
// simulated loading, the frequency of full-screen adverts, the banners'
// places, the rewarded videos (their reward once after the end, never after
// a skip), the countdown in front of a rewarded interstitial on real time,
// and the app-open advert. Every press is a tap where the control sits.
#include <gtest/gtest.h>

#include <string>

#include "content/ads/HouseAds.h"
#include "content/screen/ControlNames.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/frontend/AdsManagerWrapper.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"
#include "src/frontend/RewardedInterPanel.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TraceReader.h"

namespace {

using salon::AdService;
using salon::AdsManagerWrapper;
using salon::content::ControlNames;

class HouseAds : public salon::testing::GameFixture {
protected:
    void SetUp() override { Open(1280, 720); }

    void Open(int width, int height) {
        engine::Screen::SetSize(width, height);
        salon::Global::ResetForTests();
        salon::content::EnsureHouseAds(engine);
        ads = AdsManagerWrapper::Instance.get();
        ASSERT_NE(ads, nullptr);
        Step();
    }

    engine::GameObject* Named(const std::string& name) {
        for (const auto& o : engine.objects())
            if (o->name() == name) return o.get();
        return nullptr;
    }
    bool Up(const char* name) {
        engine::GameObject* o = Named(name);
        return o && o->activeInHierarchy();
    }
    // A finger's tap on the control, when it is on screen.
    bool TapOn(const char* name) {
        if (!Up(name)) return false;
        const engine::Rect r = Named(name)->GetComponent<engine::RectTransform>()->screenRect();
        Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        Step(2);
        return true;
    }
    size_t Ad(const char* placement, const char* outcome) const {
        return CountTraced("ad", {{"placement", placement}, {"outcome", outcome}});
    }
    std::string Countdown() {
        return ads->RewardPanel && ads->RewardPanel->msg ? ads->RewardPanel->msg->text : std::string();
    }

    AdsManagerWrapper* ads = nullptr;
};

TEST_F(HouseAds, AVideoLoadsAFewSecondsAfterStartAndAgainAfterEachShow) {
    int paid = 0;
    EXPECT_FALSE(ads->IsRewardedVideoAvailable());
    EXPECT_EQ(Ad("rewarded video", "not available"), 1u);
    // Asked for before it loaded, nothing is shown and nothing is paid.
    ads->ShowRewardedVideo([&] { ++paid; });
    EXPECT_FALSE(ads->videoPlaying());

    StepSeconds(3.1f);
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    ads->ShowRewardedVideo([&] { ++paid; });
    ASSERT_TRUE(ads->videoPlaying());
    EXPECT_TRUE(Up(ControlNames::AdSkip));
    EXPECT_FALSE(ads->IsRewardedVideoAvailable()) << "one video at a time";
    ASSERT_TRUE(StepUntil([&] { return !ads->videoPlaying(); }, 20.0f));
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(ads->IsRewardedVideoAvailable()) << "the next one is loading";
    StepSeconds(4.1f);
    EXPECT_TRUE(ads->IsRewardedVideoAvailable());
}

// Watched to the end the reward runs once, after the video has gone and
// the game is back; skipped, it never runs. Meanwhile the game's own time
// stands still.
TEST_F(HouseAds, TheRewardRunsOnceAfterTheEndAndNeverAfterASkip) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        engine::Trace::ClearCaptured();
        StepSeconds(5.0f);
        int paid = 0;
        bool screenGone = false;
        ASSERT_TRUE(ads->IsRewardedVideoAvailable());
        ads->ShowRewardedVideo([&] {
            ++paid;
            screenGone = !Up("AdVideo") && !engine.held();
        });
        const double gameTime = engine.time();
        StepSeconds(1.0f);
        ASSERT_TRUE(ads->videoPlaying());
        EXPECT_EQ(engine.time(), gameTime) << "the game is held under the video";
        const std::string left = Named("AdVideoSeconds")->GetComponent<engine::Text>()->text;
        EXPECT_EQ(left.rfind("Reward in ", 0), 0u) << left;
        EXPECT_NE(left, "Reward in 0 s");
        if (skip) ASSERT_TRUE(TapOn(ControlNames::AdSkip));
        ASSERT_TRUE(StepUntil([&] { return !ads->videoPlaying(); }, 20.0f));
        StepSeconds(1.0f);
        EXPECT_GT(engine.time(), gameTime) << "and runs again after it";
        EXPECT_EQ(paid, skip ? 0 : 1);
        EXPECT_EQ(Ad("rewarded video", "shown"), 1u);
        EXPECT_EQ(Ad("rewarded video", skip ? "skipped" : "completed"), 1u);
        EXPECT_EQ(Ad("rewarded video", "rewarded"), skip ? 0u : 1u);
        if (!skip) EXPECT_TRUE(screenGone);
    }
}

TEST_F(HouseAds, AnInterstitialWaitsForItsLoadClosesAfterTwoSecondsAndComesAtMostOnceAMinute) {
    ads->ShowInterstitial();
    EXPECT_FALSE(ads->fullScreenShowing());
    EXPECT_EQ(Ad("interstitial", "not available"), 1u);

    StepSeconds(30.1f);
    ads->ShowInterstitial();
    ASSERT_TRUE(ads->fullScreenShowing());
    Step();
    EXPECT_FALSE(Up(ControlNames::AdClose)) << "no close button at first";
    StepSeconds(1.0f);
    EXPECT_FALSE(Up(ControlNames::AdClose));
    StepSeconds(1.1f);
    ASSERT_TRUE(TapOn(ControlNames::AdClose));
    EXPECT_FALSE(ads->fullScreenShowing());
    EXPECT_EQ(Ad("interstitial", "completed"), 1u);

    ads->ShowInterstitial();
    EXPECT_FALSE(ads->fullScreenShowing()) << "one a minute";
    StepSeconds(60.1f);
    ads->ShowInterstitial();
    EXPECT_TRUE(ads->fullScreenShowing());
}

// The countdown reads 3, 2 and 1 a second apart on real time, though the
// game stands paused; the advert then runs and pays 100 coins, stored.
TEST_F(HouseAds, TheCountdownRunsOnRealTimeAndItsAdvertPaysAHundredCoins) {
    StepSeconds(30.1f);
    engine::Time::SetTimeScale(0.0f);
    ads->ShowRewardedInterStitialHandler([] {
        if (AdService* a = AdService::Current()) a->giveReward();
    });
    ASSERT_TRUE(Up(ControlNames::AdCountdownPanel));
    EXPECT_EQ(Countdown(), "Ads Starting in 3 sec");
    StepSeconds(0.5f);
    EXPECT_EQ(Countdown(), "Ads Starting in 3 sec");
    StepSeconds(1.0f);
    EXPECT_EQ(Countdown(), "Ads Starting in 2 sec");
    StepSeconds(1.0f);
    EXPECT_EQ(Countdown(), "Ads Starting in 1 sec");
    EXPECT_FALSE(ads->videoPlaying());
    StepSeconds(1.0f);
    EXPECT_FALSE(Up(ControlNames::AdCountdownPanel));
    ASSERT_TRUE(ads->videoPlaying());
    ASSERT_TRUE(StepUntil([&] { return !ads->videoPlaying(); }, 20.0f));
    EXPECT_EQ(salon::Global::Coin, 100);
    EXPECT_EQ(engine::Prefs::GetInt(salon::PrefKeys::Coin), 100);
    EXPECT_EQ(Ad("rewarded interstitial", "rewarded"), 1u);
}

// Declining shows a plain interstitial and pays nothing; the next offer
// counts from 3 again.
TEST_F(HouseAds, DecliningTheCountdownShowsAPlainInterstitialAndGrantsNothing) {
    StepSeconds(30.1f);
    int paid = 0;
    ads->ShowRewardedInterStitialHandler([&] { ++paid; });
    StepSeconds(1.5f);
    EXPECT_EQ(Countdown(), "Ads Starting in 2 sec");
    ASSERT_TRUE(TapOn(ControlNames::AdNoThanks));
    EXPECT_FALSE(Up(ControlNames::AdCountdownPanel));
    EXPECT_TRUE(ads->fullScreenShowing());
    EXPECT_FALSE(ads->videoPlaying());
    EXPECT_EQ(Ad("rewarded interstitial", "declined"), 1u);
    StepSeconds(2.1f);
    ASSERT_TRUE(TapOn(ControlNames::AdClose));
    StepSeconds(10.0f);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(salon::Global::Coin, 0);

    StepSeconds(60.0f);
    ads->ShowRewardedInterStitialHandler([&] { ++paid; });
    EXPECT_EQ(Countdown(), "Ads Starting in 3 sec");
}

// The strip spans the top of the screen and the rectangle is 300 by 250 at
// the interface's scale in the bottom-right corner; hiding a rectangle that
// is not there does nothing at all.
TEST_F(HouseAds, BannersTakeTheirPlacesAndHidingNoRectangleIsHarmless) {
    struct Size {
        int w, h;
        float scale;  // the interface's scale at this size
    };
    for (const Size s : {Size{1280, 720, 1.0f}, Size{1920, 1080, 1.5f}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        engine::Screen::SetSize(s.w, s.h);
        Step();
        ads->HideRectBanner();
        ads->ShowBanner(AdService::BannerPosition::Top, AdService::BannerSize::SmartBanner);
        ads->ShowRectBanner(AdService::BannerPosition::BottomRight, AdService::BannerSize::MediumRectangle);
        Step();
        const engine::Rect top = ads->TopBannerArea(), rect = ads->RectBannerArea();
        EXPECT_NEAR(top.x, 0, 0.5);
        EXPECT_NEAR(top.width, s.w, 0.5);
        EXPECT_NEAR(top.y + top.height, s.h, 0.5);
        EXPECT_NEAR(top.height, 40 * s.scale, 1.0);
        EXPECT_NEAR(rect.width, 300 * s.scale, 1.0);
        EXPECT_NEAR(rect.height, 250 * s.scale, 1.0);
        EXPECT_NEAR(rect.x + rect.width, s.w, 0.5);
        EXPECT_NEAR(rect.y, 0, 0.5);
        engine::Trace::ClearCaptured();
        ads->HideRectBanner();
        ads->HideRectBanner();
        EXPECT_EQ(ads->RectBannerArea().width, 0);
        EXPECT_EQ(Ad("rect banner", "hidden"), 1u);
        EXPECT_GT(ads->TopBannerArea().width, 0) << "the strip stays";
    }
}

// Back in the foreground after half a minute away, the player is greeted
// by an advert; not after a short while, and not when the game itself sent
// the player away (a store page), which clears that mark.
TEST_F(HouseAds, AnAppOpenAdvertGreetsAReturnAfterHalfAMinuteUnlessTheGameSentThePlayerAway) {
    ads->OnApplicationFocus(false);
    StepSeconds(5.0f);
    ads->OnApplicationFocus(true);
    EXPECT_FALSE(ads->fullScreenShowing());

    ads->AdShown = true;
    ads->OnApplicationFocus(false);
    StepSeconds(31.0f);
    ads->OnApplicationFocus(true);
    EXPECT_FALSE(ads->fullScreenShowing());
    EXPECT_FALSE(ads->AdShown);
    EXPECT_EQ(Ad("app open", "skipped"), 1u);

    ads->OnApplicationFocus(false);
    StepSeconds(31.0f);
    ads->OnApplicationFocus(true);
    EXPECT_TRUE(ads->fullScreenShowing());
    EXPECT_EQ(Ad("app open", "shown"), 1u);
    StepSeconds(2.1f);
    ASSERT_TRUE(TapOn(ControlNames::AdClose));
    EXPECT_FALSE(ads->fullScreenShowing());
}

}  // namespace
