#include "src/kitchen/YolkScalling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace salon {

void YolkScalling::Awake() { StartSequence(Grow()); }

engine::Sequence YolkScalling::Grow() {
    engine::Transform& t = transform();
    // Without a usable duration the fraction could never reach 1 and the
    // yolk would be rescaled for ever; it takes its size at once instead.
    if (!(speed > 0.0f) || !std::isfinite(speed)) {
        engine::Log::Warning("YolkScalling on '" + gameObject().name() + "': a grow time of " + std::to_string(speed) +
                             " s cannot be used; the yolk takes its size at once");
        t.SetLocalScale(targetScale);
        co_return;
    }
    float elapsed = 0.0f;
    while (!(t.localScale() == targetScale)) {
        const float f = std::clamp(elapsed / speed, 0.0f, 1.0f);
        t.SetLocalScale(targetScale * f);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

}  // namespace salon
