#include "engine/backend/GlPrograms.h"

namespace engine {
namespace {

const char* kMeshVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aMember;
uniform samplerBuffer uPalette;
uniform mat4 uViewProj;
uniform vec4 uUvST;
uniform vec4 uClipPlane;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vClip;
void main() {
    int base = int(aMember + 0.5) * 6;
    vec4 p = vec4(aPos, 1.0);
    vec3 world = vec3(dot(texelFetch(uPalette, base), p), dot(texelFetch(uPalette, base + 1), p),
                      dot(texelFetch(uPalette, base + 2), p));
    vNormal = vec3(dot(texelFetch(uPalette, base + 3).xyz, aNormal), dot(texelFetch(uPalette, base + 4).xyz, aNormal),
                   dot(texelFetch(uPalette, base + 5).xyz, aNormal));
    vUv = aUv * uUvST.xy + uUvST.zw;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
    vClip = gl_Position;
    gl_ClipDistance[0] = dot(vec4(world, 1.0), uClipPlane);
}
)";

const char* kMeshFS = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vClip;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2D uReflection;
uniform int uLit;
uniform int uMirror;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor * texture(uTex, vUv);
    if (uMirror != 0) {
        vec2 s = vClip.xy / vClip.w * 0.5 + 0.5;
        c = vec4(texture(uReflection, s).rgb * uColor.rgb, 1.0);
    }
    if (uLit != 0) {
        float len = length(vNormal);
        vec3 light = vec3(1.0);
        if (len > 0.01) {
            float d = max(dot(vNormal / len, -uLightDir), 0.0);
            light = uAmbient + uLightColor * d;
        }
        c.rgb *= light;
    }
    fragColor = c;
}
)";

const char* kUiVS = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = uAlphaOnly != 0 ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
}
)";

GLuint Compile(GLenum type, const char* src, std::string& error) {
    GLuint s = gl::CreateShader(type);
    gl::ShaderSource(s, 1, &src, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        gl::DeleteShader(v);
        return 0;
    }
    GLuint p = gl::CreateProgram();
    gl::AttachShader(p, v);
    gl::AttachShader(p, f);
    gl::LinkProgram(p);
    gl::DeleteShader(v);
    gl::DeleteShader(f);
    GLint ok = 0;
    gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        gl::DeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

bool MeshProgram::Init(std::string& error) {
    program = Link(kMeshVS, kMeshFS, error);
    if (!program) return false;
    GLuint p = program;
    palette = gl::GetUniformLocation(p, "uPalette");
    viewProj = gl::GetUniformLocation(p, "uViewProj");
    uvST = gl::GetUniformLocation(p, "uUvST");
    clipPlane = gl::GetUniformLocation(p, "uClipPlane");
    color = gl::GetUniformLocation(p, "uColor");
    tex = gl::GetUniformLocation(p, "uTex");
    reflection = gl::GetUniformLocation(p, "uReflection");
    lit = gl::GetUniformLocation(p, "uLit");
    mirror = gl::GetUniformLocation(p, "uMirror");
    lightDir = gl::GetUniformLocation(p, "uLightDir");
    lightColor = gl::GetUniformLocation(p, "uLightColor");
    ambient = gl::GetUniformLocation(p, "uAmbient");
    gl::UseProgram(p);
    gl::Uniform1i(tex, kTextureUnit);
    gl::Uniform1i(palette, kPaletteUnit);
    gl::Uniform1i(reflection, kReflectionUnit);
    gl::UseProgram(0);
    return true;
}

void MeshProgram::Release() {
    if (program) gl::DeleteProgram(program);
    program = 0;
}

bool UiProgram::Init(std::string& error) {
    program = Link(kUiVS, kUiFS, error);
    if (!program) return false;
    screen = gl::GetUniformLocation(program, "uScreen");
    tex = gl::GetUniformLocation(program, "uTex");
    alphaOnly = gl::GetUniformLocation(program, "uAlphaOnly");
    gl::UseProgram(program);
    gl::Uniform1i(tex, 0);
    gl::UseProgram(0);
    return true;
}

void UiProgram::Release() {
    if (program) gl::DeleteProgram(program);
    program = 0;
}

}  // namespace engine
