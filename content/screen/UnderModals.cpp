#include "content/screen/UnderModals.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace salon::content {

void UnderModals::LateUpdate() {
    engine::Canvas* c = canvas.get();
    if (!c) return;
    bool open = false;
    for (const engine::Ref<engine::GameObject>& card : cards)
        if (card && card->activeInHierarchy()) open = true;
    if (open && !lowered_) {
        above_ = c->sortingOrder;
        lowered_ = true;
    }
    if (open) {
        c->sortingOrder = std::min(c->sortingOrder, beneath);
    } else if (lowered_) {
        // A pause's resume may have put it back already; either way it
        // returns to where it was.
        c->sortingOrder = std::max(c->sortingOrder, above_);
        lowered_ = false;
    }
}

}  // namespace salon::content
