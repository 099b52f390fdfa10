#include "src/kitchen/OpenningObjectInfo.h"

// A plain record; the door and the opener act on it.
