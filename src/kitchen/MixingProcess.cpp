#include "src/kitchen/MixingProcess.h"

// The shared fields of mixing looks; each look applies them its own way.
