#include "src/kitchen/Carrier.h"

// The carriers' shared fields; each kind pours in its own way.
