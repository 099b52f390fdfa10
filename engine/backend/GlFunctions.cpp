/*
 * Holds the GL function pointers and fills them through a lookup function given by the caller. The
 * calls that make and delete buffers, textures, vertex arrays, framebuffers and renderbuffers are
 * then replaced by wrappers that keep a count and pass the call on to the driver.
 */
#include "engine/backend/GlFunctions.h"

namespace engine::gl {

#define SALON_GL_DEFINE(name, type) type name = nullptr;
SALON_GL_FUNCTIONS(SALON_GL_DEFINE)
#undef SALON_GL_DEFINE

namespace {

LiveObjects live;

// The driver's own entry points behind the counting ones.
#define SALON_GL_COUNTED(X)                                       \
    X(GenBuffers, DeleteBuffers, buffers)                         \
    X(GenTextures, DeleteTextures, textures)                      \
    X(GenVertexArrays, DeleteVertexArrays, vertexArrays)          \
    X(GenFramebuffers, DeleteFramebuffers, framebuffers)          \
    X(GenRenderbuffers, DeleteRenderbuffers, renderbuffers)

// Names are counted after the driver has filled them in, and read before the delete call. Zero
// names are left out, as GL ignores them when deleting.
#define SALON_GL_WRAP(gen, del, field)                                  \
    decltype(gen) real##gen = nullptr;                                  \
    decltype(del) real##del = nullptr;                                  \
    void APIENTRY Counted##gen(GLsizei n, GLuint* ids) {                \
        real##gen(n, ids);                                              \
        for (GLsizei i = 0; i < n; ++i)                                 \
            if (ids[i]) ++live.field;                                   \
    }                                                                   \
    void APIENTRY Counted##del(GLsizei n, const GLuint* ids) {          \
        for (GLsizei i = 0; i < n; ++i)                                 \
            if (ids[i]) --live.field;                                   \
        real##del(n, ids);                                              \
    }
SALON_GL_COUNTED(SALON_GL_WRAP)
#undef SALON_GL_WRAP

}  // namespace

LiveObjects Live() { return live; }

// All pointers are looked up before any wrapper goes in, so a failed load leaves none installed by
// that call. The comparison in the hook keeps a wrapper from being saved as the driver's function,
// which would make it call itself without end.
bool Load(void* (*getProc)(const char*), const char** missing) {
#define SALON_GL_LOAD(name, type)                       \
    name = reinterpret_cast<type>(getProc("gl" #name)); \
    if (!name) {                                        \
        if (missing) *missing = "gl" #name;             \
        return false;                                   \
    }
    SALON_GL_FUNCTIONS(SALON_GL_LOAD)
#undef SALON_GL_LOAD
#define SALON_GL_HOOK(gen, del, field) \
    if (gen != Counted##gen) {         \
        real##gen = gen;               \
        real##del = del;               \
        gen = Counted##gen;            \
        del = Counted##del;            \
    }
    SALON_GL_COUNTED(SALON_GL_HOOK)
#undef SALON_GL_HOOK
    return true;
}

}  // namespace engine::gl
