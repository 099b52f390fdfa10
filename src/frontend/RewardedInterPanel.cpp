/*
 * Runs a countdown as a coroutine whenever the panel is enabled, ending in the rewarded advert
 * unless the player declines. Both ways out restore i to 3, empty Reward and hide the panel, so a
 * Reward has to be set anew for each offer.
 */
#include "src/frontend/RewardedInterPanel.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Trace.h"
#include "engine/ui/Text.h"
#include "src/common/AdService.h"

namespace salon {

void RewardedInterPanel::OnEnable() { countdown_ = StartSequence(Countdown()); }

engine::Sequence RewardedInterPanel::Countdown() {
    for (;;) {
        if (i <= 0) {
            // Taken out and cleared before the advert call, so a Reward set during that call
            // survives.
            std::function<void()> reward = std::move(Reward);
            Reward = nullptr;
            i = 3;
            if (AdService* ads = AdService::Current()) ads->ShowRewardedInterStitial(std::move(reward));
            gameObject().SetActive(false);
            co_return;
        }
        if (msg) msg->text = "Ads Starting in " + std::to_string(i) + " sec";
        co_await engine::RealSeconds(1.0f);
        --i;
    }
}

void RewardedInterPanel::Nothanks() {
    // A countdown left running could reach 0 and bring the rewarded advert after the decline.
    StopSequence(countdown_);
    i = 3;
    Reward = nullptr;
    engine::Trace::Emit("ad", engine::JsonObject().Str("placement", "rewarded interstitial").Str("outcome", "declined"));
    if (AdService* ads = AdService::Current()) ads->ShowInterstitial();
    gameObject().SetActive(false);
}

}  // namespace salon
