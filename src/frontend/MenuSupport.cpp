/*
 * Gathers small helpers for the menu screens: a tween replay, an advert offer, a sound toggle and
 * a coroutine that reports a scene load to an image.
 */
#include "src/frontend/MenuSupport.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tween.h"
#include "src/common/AdService.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"

namespace salon {

void ReplayForward(engine::Tween& tween) {
    // The direction is set before the reset, so a tween that last ran backwards is rewound for a
    // forward run.
    tween.PlayForward();
    tween.ResetToBeginning();
    tween.PlayForward();
}

void OfferRewardedInterstitial() {
    AdService* ads = AdService::Current();
    if (!ads) return;
    // The service is looked up again when the reward is due: an advert can
    // outlive the screen that asked for it.
    ads->ShowRewardedInterStitialHandler([] {
        if (AdService* a = AdService::Current()) a->giveReward();
    });
}

bool FlipSound() {
    // Read before the switch: a stored 0 counts as off, so the call turns sound on and returns
    // true.
    const bool wasOn = engine::Prefs::GetInt(PrefKeys::Volume) != 0;
    if (wasOn) Global::SoundOff();
    else Global::SoundOn();
    Global::VolumeONOFF();
    return !wasOn;
}

// A coroutine can outlive its caller's arguments, so both are copies; without a load operation it
// ends at once.
engine::Sequence LoadWithBar(std::string scene, engine::Ref<engine::Image> bar) {
    std::shared_ptr<engine::AsyncOperation> op = engine::Engine::current().scenes().LoadAsync(scene);
    if (!op) co_return;
    while (!op->isDone) {
        if (bar) bar->SetFillAmount(op->progress);
        co_await engine::NextFrame();
    }
}

}  // namespace salon
