#include "src/hair/Triggerr.h"

// Triggerr deliberately has no behaviour; this unit keeps the class's home
// next to its header like every other component.
