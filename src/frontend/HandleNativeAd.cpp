/*
 * Ties cpAd to its own object's enabled state; the ad service is checked anew at each enabling.
 */
#include "src/frontend/HandleNativeAd.h"

#include "engine/core/GameObject.h"
#include "src/common/AdService.h"

namespace salon {

void HandleNativeAd::OnEnable() {
    if (cpAd) cpAd->SetActive(AdService::Current() != nullptr);
}

void HandleNativeAd::OnDisable() {
    if (cpAd) cpAd->SetActive(false);
}

}  // namespace salon
