/*
 * Each frame compares the two hand labels; a shared, non-empty word moves to the middle label,
 * while the hidden hand labels keep their text for the next comparison.
 */
#include "content/screen/AimLabels.h"

#include "engine/ui/Text.h"

namespace salon::content {

void AimLabels::LateUpdate() {
    engine::Text* l = left.get();
    engine::Text* r = right.get();
    engine::Text* b = both.get();
    if (!l || !r || !b) return;
    const bool same = !r->text.empty() && l->text == r->text;
    if (l->enabled() == same) l->SetEnabled(!same);
    if (r->enabled() == same) r->SetEnabled(!same);
    const std::string& word = same ? r->text : std::string();
    if (b->text != word) b->text = word;
}

}  // namespace salon::content
