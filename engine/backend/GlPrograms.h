#pragma once
// The two shader programs and where their uniforms are: the mesh program
// (matrix palette, one directional light, mirror surfaces, a clip plane for
// reflections, hair strands lit along their grain) and the interface
// program (screen-space triangles). Private to the backend; needs a current
// GL 3.3 context.

#include <string>

#include "engine/backend/GlFunctions.h"

namespace engine {

struct MeshProgram {
    // Texture units the mesh program samples.
    static constexpr int kTextureUnit = 0;
    static constexpr int kPaletteUnit = 1;
    static constexpr int kReflectionUnit = 2;

    GLuint program = 0;
    GLint palette = -1, viewProj = -1, uvST = -1, clipPlane = -1, color = -1, tex = -1, reflection = -1, lit = -1,
          mirror = -1, lightDir = -1, lightColor = -1, ambient = -1, eye = -1;

    // Compiles and links; false with `error`.
    bool Init(std::string& error);
    void Release();
};

struct UiProgram {
    GLuint program = 0;
    GLint screen = -1, tex = -1, alphaOnly = -1;

    bool Init(std::string& error);
    void Release();
};

}  // namespace engine
