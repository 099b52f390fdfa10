#include "engine/backend/Draw.h"

#include <GL/gl.h>
#include <SDL.h>

#include "engine/core/Component.h"
#include "engine/render/Shape.h"
