#include "engine/backend/GlFunctions.h"

namespace engine::gl {

#define SALON_GL_DEFINE(name, type) type name = nullptr;
SALON_GL_FUNCTIONS(SALON_GL_DEFINE)
#undef SALON_GL_DEFINE

bool Load(void* (*getProc)(const char*), const char** missing) {
#define SALON_GL_LOAD(name, type)                       \
    name = reinterpret_cast<type>(getProc("gl" #name)); \
    if (!name) {                                        \
        if (missing) *missing = "gl" #name;             \
        return false;                                   \
    }
    SALON_GL_FUNCTIONS(SALON_GL_LOAD)
#undef SALON_GL_LOAD
    return true;
}

}  // namespace engine::gl
