#include "content/screen/RefusalHint.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace salon::content {

void RefusalHint::Flash() { glow_ = 1.0f; }

void RefusalHint::LateUpdate() {
    engine::Text* t = hint.get();
    if (!t) return;
    // Real time: the dialog may be open while the game is stopped.
    glow_ = std::max(0.0f, glow_ - gameObject().engine().unscaledDeltaTime());
    t->color = engine::Color::Lerp(calm, alarm, std::min(1.0f, glow_ * 1.5f));
}

}  // namespace salon::content
