#include "src/low/Low.h"

#include <vector>

  #  include "src/high/High.h"  // back up the layers: a cycle
