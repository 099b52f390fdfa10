/*
 * Empties the pointer's hand name on each update, skipping a null pointer.
 */
#include "content/salon/QuietPointer.h"

#include "src/interaction/CrossHair.h"

namespace salon::content {

void QuietPointer::Update() {
    CrossHair* p = pointer.get();
    if (p && !p->handName.empty()) p->handName.clear();
}

}  // namespace salon::content
