#include "content/menus/RewardOffer.h"

#include "engine/core/GameObject.h"
#include "src/common/AdService.h"
#include "src/frontend/Main_Menu.h"

namespace salon::content {

void RewardOffer::Start() {
    if (!AdService::Current()) gameObject().SetActive(false);
}

void RewardOffer::Clicked() {
    AdService* ads = AdService::Current();
    if (!ads || !ads->IsRewardedVideoAvailable()) return;
    // The reward may come after the menu is gone; it then finds no one.
    ads->ShowRewardedVideo([target = menu] {
        if (target) target->Reward();
    });
}

}  // namespace salon::content
