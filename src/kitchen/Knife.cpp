#include "src/kitchen/Knife.h"

// A knife is recognised by carrying this component; it has nothing to do.
