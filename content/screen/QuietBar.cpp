/*
 * Each late update compares the text's emptiness with the backing's enabled flag, writing only
 * when they differ.
 */
#include "content/screen/QuietBar.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace salon::content {

void QuietBar::LateUpdate() {
    engine::Image* b = backing.get();
    engine::Text* t = text.get();
    if (!b || !t) return;
    const bool speaking = !t->text.empty();
    if (b->enabled() != speaking) b->SetEnabled(speaking);
}

}  // namespace salon::content
