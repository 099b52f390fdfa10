#include "engine/render/Shape.h"

#include <SDL.h>
