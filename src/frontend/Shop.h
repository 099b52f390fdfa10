#pragma once
// The shop panel's coins: a rewarded video pays 1000 coins, and the
// panel's texts show the balance.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace salon {

class Shop : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> coinTxt;

    // The panel's buttons go through the ad service themselves.
    void WatchVideoForCoins() {}
    // The reward of a video watched to its end.
    void WatchedVideo();
    void UpdateCoins();
};

}  // namespace salon
