#pragma once
// The countdown in front of a rewarded interstitial: "Ads Starting in 3 sec",
// 2, 1 on real time (it runs on while the game is paused), then the advert.
// Declining shows a plain interstitial instead and grants nothing; the next
// offer starts again at 3.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Text;
}

namespace salon {

class RewardedInterPanel : public engine::Component {
public:
    engine::Ref<engine::Text> msg;

private:
    int i = 3;

public:
    std::function<void()> Reward;

    // The decline button.
    void Nothanks();
    int secondsLeft() const { return i; }

    void OnEnable() override;

private:
    engine::Sequence Countdown();
    engine::SequenceHandle countdown_;
};

}  // namespace salon
