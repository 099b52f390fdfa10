#pragma once
// The interface drawn over the scene: the frame's screen-space triangles,
// batch by batch in order, each with its texture. Private to the backend;
// needs a current GL 3.3 context.

#include <string>

#include "engine/backend/GlFunctions.h"
#include "engine/backend/GlPrograms.h"

namespace engine {

class GlTextures;
struct DrawList2D;

class GlUi {
public:
    // Links the interface program and makes its vertex array; false with `error`.
    bool Init(std::string& error);
    void Release();

    // Draws `list` into framebuffer `fbo` of w x h pixels; returns the draw calls made.
    int Draw(const DrawList2D& list, GLuint fbo, int w, int h, GlTextures& textures);

private:
    UiProgram program_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace engine
