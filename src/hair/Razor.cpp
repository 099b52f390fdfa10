/*
 * Starts the inherited drag as a sequence for the picked touch.
 */
#include "src/hair/Razor.h"

namespace salon {

void Razor::PickedWorking(const engine::Touch& mainTouch, uint32_t mask) { StartSequence(Drag(mainTouch, mask)); }

}  // namespace salon
