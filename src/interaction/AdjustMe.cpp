#include "src/interaction/AdjustMe.h"

// AdjustMe carries only its event list; the adjusting point drives it.
