/*
 * Holds the GLSL sources of the mesh and interface programs, builds them and finds their uniforms.
 * Each Init calls Link, which compiles both stages through Compile; a failure in either frees what
 * was made so far, fills the error text and leaves the program at 0. The sampler units are set
 * once in Init, because a program object remembers its uniform values, so drawing code only has to
 * bind textures to those units. The attribute locations written in the mesh vertex shader have to
 * agree with the ones GpuMesh::Create sets up.
 */
#include "engine/backend/GlPrograms.h"

namespace engine {
namespace {

// Places a vertex with its member's six palette texels, three rows of the model matrix and then
// three of the normal matrix: member 2 starts at texel 12. The 6 has to equal kTexelsPerMember.
// Adding 0.5 before the cast keeps a float slightly under a whole number from truncating to the
// member before. The normal is passed on without normalising, so a zero normal stays zero and the
// fragment shader can tell that there is none. The clip distance cuts what lies on the negative
// side of uClipPlane, but only while GL_CLIP_DISTANCE0 is enabled.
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
out vec3 vWorld;
void main() {
    int base = int(aMember + 0.5) * 6;
    vec4 p = vec4(aPos, 1.0);
    vec3 world = vec3(dot(texelFetch(uPalette, base), p), dot(texelFetch(uPalette, base + 1), p),
                      dot(texelFetch(uPalette, base + 2), p));
    vNormal = vec3(dot(texelFetch(uPalette, base + 3).xyz, aNormal), dot(texelFetch(uPalette, base + 4).xyz, aNormal),
                   dot(texelFetch(uPalette, base + 5).xyz, aNormal));
    vUv = aUv * uUvST.xy + uUvST.zw;
    vColor = aColor;
    vWorld = world;
    gl_Position = uViewProj * vec4(world, 1.0);
    vClip = gl_Position;
    gl_ClipDistance[0] = dot(vec4(world, 1.0), uClipPlane);
}
)";

// For strands, the whole part of u names the strip and the fraction runs across it: u = 3.25 is
// strip 3, a quarter across, in fibre 1 of 0 to 4. Vertex alpha is not opacity there but how far
// the gaps between fibres are filled. Fibre detail fades with width on screen: none at 2 pixels,
// half at 5, full from 8. Strands use neither uTex nor the mirror. Other surfaces with a normal
// shorter than 0.01 get full light, and a mirror samples its reflection at the fragment's own
// screen position, so vUv plays no part.
const char* kMeshFS = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vClip;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2D uReflection;
uniform int uLit;  // 0 unlit, 1 lit, 2 strands
uniform int uMirror;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
out vec4 fragColor;

float Hash(float p) {
    p = fract(p * 0.1031);
    p *= p + 33.33;
    p *= p + p;
    return fract(p);
}

// Strands: a strip of a few fibres running root to tip, each of its own
// width, shade and length, lit along the strip's grain (Kajiya and Kay's
// model: diffuse from the sine between the grain and the light, a highlight
// where the grain is square to the half vector) with two highlights shifted
// toward and away from the root, as light reflected off the surface and
// light passed through the fibre are.
vec4 Strand() {
    float id = floor(vUv.x);
    float across = vUv.x - id;
    float along = vUv.y;
    float solid = vColor.a;

    // The grain: the direction v grows in on the surface, from how position
    // and v change across the pixel.
    // A pixel spans a tenth of a millimetre up close: the steps are scaled
    // to about one first, so their products keep their precision.
    vec3 dpx = dFdx(vWorld), dpy = dFdy(vWorld);
    float toUnit = 1.0 / max(max(length(dpx), length(dpy)), 1e-12);
    dpx *= toUnit;
    dpy *= toUnit;
    vec2 dv = vec2(dFdx(along), dFdy(along));
    dv /= max(length(dv), 1e-12);
    vec3 face = cross(dpx, dpy);
    vec3 view = normalize(uEye - vWorld);
    vec3 n = length(vNormal) > 0.01 ? normalize(vNormal) : normalize(face);
    if (dot(n, view) < 0.0) n = -n;
    vec3 grain = cross(dpy, face) * dv.x + cross(face, dpx) * dv.y;
    grain -= n * dot(grain, n);
    if (dot(grain, grain) < 1e-8) grain = cross(n, vec3(0.0, 0.0, 1.0)) + vec3(0.0, -1e-3, 0.0);
    grain = normalize(grain);

    // Fibres across the strip. Far away, where the strip is a pixel or two
    // wide, the fibres fade into the strip's mean so the hair neither
    // shimmers nor thins out.
    const float kFibres = 5.0;
    float f = across * kFibres;
    float cell = floor(f);
    float seed = id * 7.13 + cell * 1.37;
    float widthPx = 1.0 / max(fwidth(across), 1e-4);
    float detail = clamp((widthPx - 2.0) / 6.0, 0.0, 1.0);
    float halfWidth = 0.34 + 0.16 * Hash(seed + 0.5);
    float dist = abs(fract(f) - 0.5);
    float aa = max(fwidth(f), 1e-3);
    float fibre = clamp((halfWidth - dist) / aa + 0.5, 0.0, 1.0);
    // The outer fibres are thinner, so the strip's edge is soft.
    float edge = min(across, 1.0 - across) * 2.0;
    fibre *= clamp(edge * 4.0 + 0.3, 0.0, 1.0);
    // Fibres end at lengths of their own over the last stretch of the tip.
    float end = 1.0 - 0.3 * Hash(seed + 3.7);
    fibre *= clamp((end - along) / max(fwidth(along), 1e-4) + 0.5, 0.0, 1.0);
    float cover = mix(1.0, max(fibre, solid), detail);
    // Cut out against a fixed screen dither: the soft part of an edge keeps
    // a share of its pixels, and no strand has to be drawn after another.
    float dither = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    if (cover < dither * 0.98 + 0.01) discard;

    float shade = mix(1.0, 0.82 + 0.32 * Hash(seed + 9.1), detail);
    vec3 base = uColor.rgb * vColor.rgb * shade;

    vec3 l = -uLightDir;
    float tl = dot(grain, l);
    float sinTl = sqrt(max(0.0, 1.0 - tl * tl));
    float facing = clamp(dot(n, l) * 0.5 + 0.5, 0.0, 1.0);
    float diffuse = sinTl * facing;
    // The ceiling's lamps over the chair: more of the room's light on top
    // of the head than under it.
    vec3 ambient = uAmbient * (0.8 + 0.25 * n.y);

    vec3 h = normalize(l + view);
    float jitter = (Hash(seed + 5.3) - 0.5) * 0.3;
    vec3 t1 = normalize(grain + n * (0.12 + jitter));
    vec3 t2 = normalize(grain + n * (-0.2 + jitter));
    float th1 = dot(t1, h), th2 = dot(t2, h);
    float spec1 = pow(sqrt(max(0.0, 1.0 - th1 * th1)), 80.0);
    float spec2 = pow(sqrt(max(0.0, 1.0 - th2 * th2)), 20.0) * (0.5 + 0.5 * Hash(seed + 7.9));
    float lightSide = smoothstep(-0.2, 0.35, dot(n, l));
    vec3 highlight = uLightColor * lightSide * (0.3 * spec1 + 0.4 * spec2 * (uColor.rgb * 0.7 + 0.3));
    // A soft sheen of the lamps overhead, whatever the light's way.
    vec3 up = vec3(0.0, 1.0, 0.0);
    vec3 hu = normalize(up + view);
    float thu = dot(normalize(grain + n * (0.12 + jitter)), hu);
    highlight += uAmbient * 0.12 * pow(sqrt(max(0.0, 1.0 - thu * thu)), 48.0) * clamp(n.y + 0.3, 0.0, 1.0);

    return vec4(base * (ambient + uLightColor * diffuse) + highlight * mix(0.4, 1.0, detail), 1.0);
}

void main() {
    if (uLit == 2) {
        fragColor = Strand();
        return;
    }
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

// Maps positions from 0..uScreen to clip space without flipping y, so the origin is the bottom
// left corner: on an 800 by 600 screen, (400, 150) becomes (0, -0.5).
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

// With uAlphaOnly set, the texture gives only coverage and the vertex gives the colour, so
// whatever the texture holds in rgb has no effect. Otherwise the vertex colour tints all four
// channels.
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

// Returns a shader the caller has to delete, or 0 with the driver's log in `error`. The null
// length array makes GL read the source up to its terminating zero.
GLuint Compile(GLenum type, const char* src, std::string& error) {
    GLuint s = gl::CreateShader(type);
    gl::ShaderSource(s, 1, &src, nullptr);
    gl::CompileShader(s);
    // Starts as failure, so a query that writes nothing is not taken for success.
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to 2047 characters and a terminator, which is enough for the first
        // errors.
        char log[2048] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        // Deleted only after its log has been read, since the log goes with the shader.
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

// Returns a linked program the caller owns, or 0 with `error` set. No shader object is left for
// the caller to free on any path.
GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        // The vertex shader has already compiled by now and would leak if only the fragment
        // shader's failure were handled.
        gl::DeleteShader(v);
        return 0;
    }
    GLuint p = gl::CreateProgram();
    gl::AttachShader(p, v);
    gl::AttachShader(p, f);
    gl::LinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it once the program it is attached to is
    // gone.
    gl::DeleteShader(v);
    gl::DeleteShader(f);
    GLint ok = 0;
    gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
    // Two stages that compile alone can still fail here, for example when an input of the fragment
    // shader has a different type from the vertex shader's output.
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

// Locations are valid only for this link of the program, so they are all fetched again on each
// Init. A uniform the linker dropped as unused gets -1, and GL silently ignores writes to that
// location.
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
    eye = gl::GetUniformLocation(p, "uEye");
    // Uniform1i writes to the program in use, so it has to be bound first. Samplers all start at
    // unit 0; left there, uTex and uPalette, which are of different types, would share a unit and
    // GL would refuse to draw.
    gl::UseProgram(p);
    gl::Uniform1i(tex, kTextureUnit);
    gl::Uniform1i(palette, kPaletteUnit);
    gl::Uniform1i(reflection, kReflectionUnit);
    gl::UseProgram(0);
    return true;
}

// Clearing the name makes a second call do nothing. The uniform locations keep their old values
// and mean nothing until Init has run again.
void MeshProgram::Release() {
    if (program) gl::DeleteProgram(program);
    program = 0;
}

// Works as MeshProgram::Init does: on failure it returns before any location is looked up, with
// `program` at 0.
bool UiProgram::Init(std::string& error) {
    program = Link(kUiVS, kUiFS, error);
    if (!program) return false;
    screen = gl::GetUniformLocation(program, "uScreen");
    tex = gl::GetUniformLocation(program, "uTex");
    alphaOnly = gl::GetUniformLocation(program, "uAlphaOnly");
    gl::UseProgram(program);
    // The interface's texture has to be bound to unit 0 when drawing.
    gl::Uniform1i(tex, 0);
    gl::UseProgram(0);
    return true;
}

// Needs the context the program was made in to be current still, as the delete is a GL call.
void UiProgram::Release() {
    if (program) gl::DeleteProgram(program);
    program = 0;
}

}  // namespace engine
