#include "src/gameplay/Customer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "src/frontend/Global.h"
#include "src/gameplay/Manager.h"

namespace salon {

int Customer::ChooseHairStyleIndex(int draw, int count, int previous) {
    int i = draw == previous ? draw + 1 : draw;
    return std::clamp(i, 0, std::max(0, count - 1));
}

void Customer::Start() {
    const int count = static_cast<int>(hairStyles.size());
    if (count == 0) {
        engine::Log::Warning("Customer '" + gameObject().name() + "' has no hairstyles to choose from");
        return;
    }
    const int i = ChooseHairStyleIndex(engine::Random::Range(0, count), count, Global::prevHairStyle);
    curHairStyle = hairStyles[static_cast<size_t>(i)];
    Global::prevHairStyle = i;
    curHairStyle->accuracyCalculator.AssignTotalTrisCount();
    curHairStyle->gameObject().SetActive(true);
}

void Customer::ShowProgressOnBar() {
    showProgress = true;
    // One display at a time: a second barber-mode entry restarts it rather
    // than running two that fill the bar twice as often.
    StopSequence(progress_);
    progress_ = StartSequence(ShowingProgress());
}

engine::Sequence Customer::ShowingProgress() {
    while (showProgress) {
        const auto& calc = curHairStyle->accuracyCalculator;
        const int total = calc.totalTrisCount;
        const int current = calc.CalculateTrisCount();
        // No starting measure means nothing to show yet, not a division by zero.
        const float fill =
            total > 0 ? 1.0f - static_cast<float>(std::min(current, total)) / static_cast<float>(total) : 0.0f;
        Manager::manager->innerBar->SetFillAmount(fill);
        if (fill > 0.75f) Manager::manager->DoneBtn->SetActive(true);
        co_await engine::Seconds(2.0f);
    }
    progress_ = {};
}

}  // namespace salon
