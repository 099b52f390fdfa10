/*
 * Gives the renderer one typed function pointer for each GL call it makes, reached as gl::Clear,
 * gl::DrawElements and so on. A single list drives everything: it is expanded here into
 * declarations, and in the source file into definitions and into the lookups done by Load. The
 * pointers are null until Load has returned true, so no GL call may be made through them before
 * that. Load also puts counting wrappers in front of the calls that make and delete objects, and
 * Live reads the counts they keep.
 */
#pragma once
// The OpenGL 3.3 core entry points the renderer uses, loaded at run time
// through SDL so no loader library is needed. Private to the backend.

#include <GL/glcorearb.h>

namespace engine::gl {

// Each row gives a GL name without its "gl" prefix and the pointer type from the GL header. The
// row for Clear becomes the variable Clear of type PFNGLCLEARPROC, and Load fills it by asking for
// "glClear". A new row is all it takes to have a call declared, defined and loaded. Every row is
// required: Load stops at the first one the driver does not offer, in the order written here, so
// an optional extension does not belong in this list. The Gen and Delete rows of the five counted
// kinds must stay, since the wrappers are built on them.
#define SALON_GL_FUNCTIONS(X)                                    \
    X(GetString, PFNGLGETSTRINGPROC)                             \
    X(GetIntegerv, PFNGLGETINTEGERVPROC)                         \
    X(GetError, PFNGLGETERRORPROC)                               \
    X(Viewport, PFNGLVIEWPORTPROC)                               \
    X(Scissor, PFNGLSCISSORPROC)                                 \
    X(Enable, PFNGLENABLEPROC)                                   \
    X(Disable, PFNGLDISABLEPROC)                                 \
    X(ClearColor, PFNGLCLEARCOLORPROC)                           \
    X(ClearDepth, PFNGLCLEARDEPTHPROC)                           \
    X(Clear, PFNGLCLEARPROC)                                     \
    X(BlendFunc, PFNGLBLENDFUNCPROC)                             \
    X(BlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)             \
    X(DepthMask, PFNGLDEPTHMASKPROC)                             \
    X(DepthFunc, PFNGLDEPTHFUNCPROC)                             \
    X(CullFace, PFNGLCULLFACEPROC)                               \
    X(FrontFace, PFNGLFRONTFACEPROC)                             \
    X(ColorMask, PFNGLCOLORMASKPROC)                             \
    X(ReadPixels, PFNGLREADPIXELSPROC)                           \
    X(PixelStorei, PFNGLPIXELSTOREIPROC)                         \
    X(ReadBuffer, PFNGLREADBUFFERPROC)                           \
    X(Finish, PFNGLFINISHPROC)                                   \
    X(Flush, PFNGLFLUSHPROC)                                     \
    X(FenceSync, PFNGLFENCESYNCPROC)                             \
    X(ClientWaitSync, PFNGLCLIENTWAITSYNCPROC)                   \
    X(DeleteSync, PFNGLDELETESYNCPROC)                           \
    X(GenTextures, PFNGLGENTEXTURESPROC)                         \
    X(DeleteTextures, PFNGLDELETETEXTURESPROC)                   \
    X(BindTexture, PFNGLBINDTEXTUREPROC)                         \
    X(TexImage2D, PFNGLTEXIMAGE2DPROC)                           \
    X(TexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                     \
    X(TexParameteri, PFNGLTEXPARAMETERIPROC)                     \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                     \
    X(TexBuffer, PFNGLTEXBUFFERPROC)                             \
    X(GenerateMipmap, PFNGLGENERATEMIPMAPPROC)                   \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                           \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                     \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                           \
    X(BufferData, PFNGLBUFFERDATAPROC)                           \
    X(BufferSubData, PFNGLBUFFERSUBDATAPROC)                     \
    X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                 \
    X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)           \
    X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                 \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC) \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)         \
    X(CreateShader, PFNGLCREATESHADERPROC)                       \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                       \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                     \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                         \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)               \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                     \
    X(AttachShader, PFNGLATTACHSHADERPROC)                       \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                         \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                       \
    X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)             \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                           \
    X(DeleteShader, PFNGLDELETESHADERPROC)                       \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                     \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)           \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                             \
    X(Uniform1f, PFNGLUNIFORM1FPROC)                             \
    X(Uniform2f, PFNGLUNIFORM2FPROC)                             \
    X(Uniform3f, PFNGLUNIFORM3FPROC)                             \
    X(Uniform4f, PFNGLUNIFORM4FPROC)                             \
    X(UniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)               \
    X(BindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)           \
    X(DrawElements, PFNGLDRAWELEMENTSPROC)                       \
    X(DrawArrays, PFNGLDRAWARRAYSPROC)                           \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                 \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)           \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                 \
    X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)       \
    X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC) \
    X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)   \
    X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)               \
    X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)         \
    X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)               \
    X(RenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)         \
    X(BlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)

// Only declares the variables, so this header can be included in several source files while the
// single definition of each stays in the source file. The helper macro is undefined straight after
// use, but the list itself stays defined because the source file expands it again.
#define SALON_GL_DECLARE(name, type) extern type name;
SALON_GL_FUNCTIONS(SALON_GL_DECLARE)
#undef SALON_GL_DECLARE

// Loads every entry point with `getProc`; false when one is missing
// (`missing` names it).
bool Load(void* (*getProc)(const char*), const char** missing);

// GL objects made and not yet deleted through the entry points above, over
// every context. A cache that forgets to free what it replaced shows here
// as a count that keeps growing.
struct LiveObjects {
    // Counts object names, not memory: generating three textures adds 3, and deleting those three
    // together with a zero name takes 3 away. Shaders, programs and fences are not counted. The
    // numbers are signed, and a load done a second time does not reset them.
    long buffers = 0, textures = 0, vertexArrays = 0, framebuffers = 0, renderbuffers = 0;
};
// Returns a copy, which does not change afterwards. To look for a leak, take one before and one
// after the work and compare them: textures going from 40 to 45 and back to 40 is balanced, while
// 45 staying behind means five were not deleted.
LiveObjects Live();

}  // namespace engine::gl
