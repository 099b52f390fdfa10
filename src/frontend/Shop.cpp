/*
 * Pays the video reward into the shared coin count, stores it and rewrites the panel's texts.
 */
#include "src/frontend/Shop.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "src/common/Saturate.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"

namespace salon {

namespace {

constexpr int kVideoCoins = 1000;

}  // namespace

void Shop::WatchedVideo() {
    Global::Coin = SaturatingAdd(Global::Coin, kVideoCoins);
    engine::Prefs::SetInt(PrefKeys::Coin, Global::Coin);
    // Must follow the add: the texts are filled from Global::Coin, so 500 coins now show as 1500.
    UpdateCoins();
}

void Shop::UpdateCoins() {
    const std::string balance = std::to_string(Global::Coin);
    for (const engine::Ref<engine::Text>& t : coinTxt)
        if (engine::Text* text = t.get()) text->text = balance;
}

}  // namespace salon
