#include "engine/backend/GlScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend/GlFunctions.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MirrorScript.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/storage/Png.h"

namespace engine {
namespace {

// Members merged into one batch. Small enough that rebuilding a batch after
// one piece of hair is cut stays cheap, large enough that a head full of
// pieces is a handful of draw calls.
constexpr size_t kChunkMembers = 1280;
constexpr size_t kChunkVertices = 1u << 18;
// Texels per member in the matrix palette: three rows of the model matrix,
// three of the normal matrix.
constexpr int kTexelsPerMember = 6;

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

struct GpuVertex {
    float pos[3];
    float nrm[3];
    float uv[2];
    uint8_t col[4];
    float member;
};
static_assert(sizeof(GpuVertex) == 40, "tightly packed vertex");

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    size_t vboBytes = 0, iboBytes = 0;
    uint32_t indexCount = 0;

    void Create() {
        gl::GenVertexArrays(1, &vao);
        gl::GenBuffers(1, &vbo);
        gl::GenBuffers(1, &ibo);
        gl::BindVertexArray(vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, pos)));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, nrm)));
        gl::EnableVertexAttribArray(2);
        gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
        gl::EnableVertexAttribArray(3);
        gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                reinterpret_cast<void*>(offsetof(GpuVertex, col)));
        gl::EnableVertexAttribArray(4);
        gl::VertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, member)));
        gl::BindVertexArray(0);
    }
    void Destroy() {
        if (vao) gl::DeleteVertexArrays(1, &vao);
        if (vbo) gl::DeleteBuffers(1, &vbo);
        if (ibo) gl::DeleteBuffers(1, &ibo);
        vao = vbo = ibo = 0;
    }
    void Upload(const std::vector<GpuVertex>& verts, const std::vector<uint32_t>& idx) {
        if (!vao) Create();
        gl::BindVertexArray(vao);
        size_t vb = verts.size() * sizeof(GpuVertex), ib = idx.size() * sizeof(uint32_t);
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
        if (vb > vboBytes || vb < vboBytes / 4) {
            gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), verts.data(), GL_DYNAMIC_DRAW);
            vboBytes = vb;
        } else if (vb) {
            gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), verts.data());
        }
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        if (ib > iboBytes || ib < iboBytes / 4) {
            gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), idx.data(), GL_DYNAMIC_DRAW);
            iboBytes = ib;
        } else if (ib) {
            gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), idx.data());
        }
        gl::BindVertexArray(0);
        indexCount = static_cast<uint32_t>(idx.size());
    }
};

// Model and normal matrices of the members of a batch, read by the vertex
// shader through a buffer texture.
struct Palette {
    GLuint buffer = 0, tex = 0;
    size_t bytes = 0;
    void Destroy() {
        if (tex) gl::DeleteTextures(1, &tex);
        if (buffer) gl::DeleteBuffers(1, &buffer);
        tex = buffer = 0;
    }
    void Upload(const std::vector<float>& texels) {
        if (!buffer) {
            gl::GenBuffers(1, &buffer);
            gl::GenTextures(1, &tex);
        }
        size_t b = texels.size() * sizeof(float);
        gl::BindBuffer(GL_TEXTURE_BUFFER, buffer);
        if (b > bytes) {
            gl::BufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(b), texels.data(), GL_DYNAMIC_DRAW);
            bytes = b;
            gl::BindTexture(GL_TEXTURE_BUFFER, tex);
            gl::TexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, buffer);
        } else if (b) {
            gl::BufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(b), texels.data());
        }
        gl::BindBuffer(GL_TEXTURE_BUFFER, 0);
    }
};

void AppendMatrices(std::vector<float>& out, const Mat4& m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) out.push_back(m.at(r, c));
    // Normals go through the inverse transpose so non-uniform scale keeps
    // them perpendicular to the surface; the inverse transpose of a 3x3 is
    // its cofactor matrix over the determinant.
    auto a = [&](int r, int c) { return m.at(r, c); };
    float cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    float det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
    float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out.push_back(cof[r][c] * inv);
        out.push_back(0);
    }
}

void AppendIdentityMatrices(std::vector<float>& out) { AppendMatrices(out, Mat4::Identity()); }

struct Chunk;
struct Group;

struct Entry {
    Ref<BaseRenderer> ref;
    BaseRenderer* renderer = nullptr;
    bool single = false;  // drawn on its own (skinned faces, mirrors)
    bool mirror = false;
    MeshPtr meshKeep;  // keeps a filter's mesh alive so its address stays unique
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    Bounds localBounds;
    uint64_t transformVersion = 0;
    std::vector<MaterialPtr> materials;
    int layer = 0;
    std::vector<Chunk*> chunks;  // one per drawn sub-mesh, batched entries only
    uint64_t seenFrame = 0;
    // Single path.
    GpuMesh gpu;
    Palette palette;
    std::vector<std::pair<uint32_t, uint32_t>> subRanges;  // first index, count
    uint64_t gpuVersion = ~0ull;
    const Mesh* gpuMesh = nullptr;
    uint64_t paletteVersion = ~0ull;
    Bounds worldBounds;
};

struct Member {
    Entry* entry;
    int subMesh;
};

struct Chunk {
    Group* group = nullptr;
    std::vector<Member> members;
    size_t vertexCount = 0;
    GpuMesh gpu;
    Palette palette;
    bool geometryDirty = true;
    bool matricesDirty = true;
    Bounds bounds;
};

struct Group {
    MaterialPtr material;
    int layer = 0;
    std::vector<std::unique_ptr<Chunk>> chunks;
};

struct GroupKey {
    const Material* material;
    int layer;
    bool operator==(const GroupKey&) const = default;
};
struct GroupKeyHash {
    size_t operator()(const GroupKey& k) const {
        return std::hash<const void*>()(k.material) ^ (static_cast<size_t>(k.layer) * 0x9e3779b97f4a7c15ull);
    }
};

struct TexEntry {
    std::weak_ptr<Texture> texture;
    GLuint id = 0;
    uint64_t version = 0;
    int w = 0, h = 0;
};

struct RenderTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    bool colorIsTexture = false;
    void Destroy() {
        if (fbo) gl::DeleteFramebuffers(1, &fbo);
        if (colorIsTexture && color) gl::DeleteTextures(1, &color);
        if (!colorIsTexture && color) gl::DeleteRenderbuffers(1, &color);
        if (depth) gl::DeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        w = h = 0;
    }
    bool Ensure(int width, int height, bool asTexture) {
        if (fbo && w == width && h == height && colorIsTexture == asTexture) return true;
        Destroy();
        colorIsTexture = asTexture;
        w = width;
        h = height;
        gl::GenFramebuffers(1, &fbo);
        gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (asTexture) {
            gl::GenTextures(1, &color);
            gl::BindTexture(GL_TEXTURE_2D, color);
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        } else {
            gl::GenRenderbuffers(1, &color);
            gl::BindRenderbuffer(GL_RENDERBUFFER, color);
            gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        }
        gl::GenRenderbuffers(1, &depth);
        gl::BindRenderbuffer(GL_RENDERBUFFER, depth);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) Destroy();
        return ok;
    }
};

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

// A view the scene is drawn through: a camera, or a camera's reflection.
struct View {
    const Camera* camera = nullptr;  // whose stats the draws count under
    Mat4 viewProj;
    Vec3 eye;
    Vec3 right, up;  // world axes of the image, for particles facing it
    uint32_t mask = 0xffffffffu;
    bool reflection = false;
    float clip[4] = {0, 0, 0, 1};
    const Entry* skip = nullptr;  // the mirror being rendered
};

}  // namespace

struct GlScene::State {
    GLuint meshProgram = 0, uiProgram = 0;
    struct {
        GLint palette, viewProj, uvST, clipPlane, color, tex, reflection, lit, mirror, lightDir, lightColor, ambient;
    } mu{};
    struct {
        GLint screen, tex, alphaOnly;
    } uu{};
    GLuint whiteTex = 0, particleTex = 0;
    Palette identityPalette;
    GpuMesh particleMesh;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    RenderTarget frame;
    bool frameDrawn = false;
    std::unordered_map<const Texture*, TexEntry> textures;
    std::unordered_map<uint64_t, std::unique_ptr<Entry>> entries;
    std::unordered_map<GroupKey, std::unique_ptr<Group>, GroupKeyHash> groups;
    std::unordered_map<const Entry*, RenderTarget> mirrorTargets;
    uint64_t frameNo = 0;
    DrawList2D ui;
    std::vector<GpuVertex> scratchVerts;
    std::vector<uint32_t> scratchIdx;
    std::vector<float> scratchTexels;
    std::vector<int32_t> remap;
    RenderStats* stats = nullptr;
    // Light of the frame.
    Vec3 lightDir{0, -1, 0};
    Vec3 lightColor{0, 0, 0};
    Vec3 ambient{0.35f, 0.35f, 0.38f};
    bool particlesOn = true, mirrorsOn = true;

    // ---------------------------------------------------------------- textures
    GLuint TextureFor(const TexturePtr& t) {
        if (!t || t->width() <= 0 || t->height() <= 0 ||
            t->pixels().size() < static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()) * 4)
            return whiteTex;
        TexEntry& e = textures[t.get()];
        bool same = !e.texture.expired() && e.texture.lock() == t;
        if (!e.id) gl::GenTextures(1, &e.id);
        gl::BindTexture(GL_TEXTURE_2D, e.id);
        if (!same || e.version != t->version()) {
            gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (!same || e.w != t->width() || e.h != t->height())
                gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                               t->pixels().data());
            else
                gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), GL_RGBA, GL_UNSIGNED_BYTE,
                                  t->pixels().data());
            e.texture = t;
            e.version = t->version();
            e.w = t->width();
            e.h = t->height();
        }
        GLint filter = t->linearFilter ? GL_LINEAR : GL_NEAREST;
        GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return e.id;
    }

    void SweepTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.texture.expired()) {
                gl::DeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // ---------------------------------------------------------------- batches
    Group& GroupFor(const MaterialPtr& m, int layer) {
        auto& g = groups[GroupKey{m.get(), layer}];
        if (!g) {
            g = std::make_unique<Group>();
            g->material = m;
            g->layer = layer;
        }
        return *g;
    }

    void Detach(Entry& e) {
        for (Chunk* c : e.chunks) {
            auto& ms = c->members;
            for (size_t i = 0; i < ms.size(); ++i)
                if (ms[i].entry == &e) {
                    c->vertexCount -= std::min(c->vertexCount, e.mesh ? e.mesh->vertices.size() : 0);
                    ms[i] = ms.back();
                    ms.pop_back();
                    break;
                }
            c->geometryDirty = true;
        }
        e.chunks.clear();
    }

    void Attach(Entry& e) {
        if (!e.mesh || e.single) return;
        size_t verts = e.mesh->vertices.size();
        int subs = std::min(e.mesh->subMeshCount(), static_cast<int>(e.materials.size()));
        for (int s = 0; s < subs; ++s) {
            if (!e.materials[static_cast<size_t>(s)] || e.mesh->subMeshes[static_cast<size_t>(s)].empty()) continue;
            Group& g = GroupFor(e.materials[static_cast<size_t>(s)], e.layer);
            Chunk* target = nullptr;
            if (!g.chunks.empty()) {
                Chunk* last = g.chunks.back().get();
                if (last->members.size() < kChunkMembers && last->vertexCount + verts <= kChunkVertices) target = last;
            }
            if (!target) {
                g.chunks.push_back(std::make_unique<Chunk>());
                target = g.chunks.back().get();
                target->group = &g;
            }
            target->members.push_back({&e, s});
            target->vertexCount += verts;
            target->geometryDirty = true;
            e.chunks.push_back(target);
        }
    }

    void Forget(Entry& e) {
        Detach(e);
        e.gpu.Destroy();
        e.palette.Destroy();
        auto it = mirrorTargets.find(&e);
        if (it != mirrorTargets.end()) {
            it->second.Destroy();
            mirrorTargets.erase(it);
        }
    }

    void Sync(Engine& engine) {
        RenderWorld* world = RenderWorld::Find(engine);
        ++frameNo;
        std::unordered_set<const GameObject*> mirrorObjects;
        if (world)
            for (MirrorScript* m : world->mirrors()) mirrorObjects.insert(&m->gameObject());
        size_t seen = 0;
        if (world) {
            for (BaseRenderer* r : world->renderers()) {
                auto& slot = entries[r->drawId()];
                if (!slot) {
                    slot = std::make_unique<Entry>();
                    slot->ref = r;
                    slot->renderer = r;
                }
                Entry& e = *slot;
                e.seenFrame = frameNo;
                ++seen;
                MeshPtr keep;
                const Mesh* mesh;
                bool skinned = false;
                if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
                    MeshFilter* f = mr->filter();
                    keep = f ? f->sharedMesh() : nullptr;
                    mesh = keep.get();
                } else {
                    skinned = true;
                    mesh = r->drawMesh();
                }
                bool mirror = mirrorObjects.count(&r->gameObject()) > 0;
                bool single = skinned || mirror;
                int layer = r->gameObject().layer();
                const auto& mats = r->sharedMaterials();
                uint64_t mv = mesh ? mesh->version() : 0;
                bool rebuild = single != e.single || mesh != e.mesh || mv != e.meshVersion || layer != e.layer ||
                               mats != e.materials;
                if (rebuild) {
                    Detach(e);
                    e.single = single;
                    e.mirror = mirror;
                    e.meshKeep = std::move(keep);
                    e.mesh = mesh;
                    e.meshVersion = mv;
                    if (mesh) e.localBounds = mesh->bounds();
                    e.layer = layer;
                    e.materials = mats;
                    e.transformVersion = r->transform().worldVersion();
                    Attach(e);
                } else if (uint64_t tv = r->transform().worldVersion(); tv != e.transformVersion) {
                    e.transformVersion = tv;
                    for (Chunk* c : e.chunks) c->matricesDirty = true;
                }
            }
        }
        if (seen != entries.size()) {
            for (auto it = entries.begin(); it != entries.end();) {
                if (it->second->seenFrame != frameNo) {
                    Forget(*it->second);
                    it = entries.erase(it);
                } else {
                    ++it;
                }
            }
        }
        // Rebuild what changed; drop empty batches and groups.
        int rebuilt = 0;
        for (auto git = groups.begin(); git != groups.end();) {
            Group& g = *git->second;
            for (size_t i = 0; i < g.chunks.size();) {
                Chunk& c = *g.chunks[i];
                if (c.members.empty()) {
                    c.gpu.Destroy();
                    c.palette.Destroy();
                    g.chunks.erase(g.chunks.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                if (c.geometryDirty) {
                    MergeChunk(c);
                    ++rebuilt;
                }
                if (c.matricesDirty) UploadChunkMatrices(c);
                ++i;
            }
            if (g.chunks.empty()) git = groups.erase(git);
            else ++git;
        }
        if (stats) stats->batchRebuilds = rebuilt;
    }

    void AppendMesh(const Mesh& m, int subMesh, float member, std::vector<GpuVertex>& verts,
                    std::vector<uint32_t>& idx) {
        const auto& tris = m.subMeshes[static_cast<size_t>(subMesh)];
        size_t n = m.vertices.size();
        remap.assign(n, -1);
        bool hasN = m.normals.size() == n, hasUv = m.uv.size() == n, hasC = m.colors.size() == n;
        size_t whole = tris.size() - tris.size() % 3;
        for (size_t i = 0; i < whole; i += 3) {
            if (tris[i] >= n || tris[i + 1] >= n || tris[i + 2] >= n) continue;  // bad indices are skipped
            for (size_t k = 0; k < 3; ++k) {
                uint32_t v = tris[i + k];
                if (remap[v] < 0) {
                    remap[v] = static_cast<int32_t>(verts.size());
                    GpuVertex g{};
                    g.pos[0] = m.vertices[v].x;
                    g.pos[1] = m.vertices[v].y;
                    g.pos[2] = m.vertices[v].z;
                    if (hasN) {
                        g.nrm[0] = m.normals[v].x;
                        g.nrm[1] = m.normals[v].y;
                        g.nrm[2] = m.normals[v].z;
                    }
                    if (hasUv) {
                        g.uv[0] = m.uv[v].x;
                        g.uv[1] = m.uv[v].y;
                    }
                    Color c = hasC ? m.colors[v] : Color::white();
                    g.col[0] = ToByte(c.r);
                    g.col[1] = ToByte(c.g);
                    g.col[2] = ToByte(c.b);
                    g.col[3] = ToByte(c.a);
                    g.member = member;
                    verts.push_back(g);
                }
                idx.push_back(static_cast<uint32_t>(remap[v]));
            }
        }
    }

    void MergeChunk(Chunk& c) {
        scratchVerts.clear();
        scratchIdx.clear();
        for (size_t i = 0; i < c.members.size(); ++i)
            AppendMesh(*c.members[i].entry->mesh, c.members[i].subMesh, static_cast<float>(i), scratchVerts,
                       scratchIdx);
        c.gpu.Upload(scratchVerts, scratchIdx);
        c.geometryDirty = false;
        c.matricesDirty = true;
    }

    static Bounds WorldBounds(const Bounds& local, const Mat4& w) {
        Vec3 lo = local.min(), hi = local.max();
        Bounds out{w.MultiplyPoint3x4(lo), {}};
        for (int i = 1; i < 8; ++i)
            out.Encapsulate(w.MultiplyPoint3x4({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
        return out;
    }

    void UploadChunkMatrices(Chunk& c) {
        scratchTexels.clear();
        scratchTexels.reserve(c.members.size() * kTexelsPerMember * 4);
        bool first = true;
        for (const Member& m : c.members) {
            Mat4 w = m.entry->renderer->transform().localToWorldMatrix();
            AppendMatrices(scratchTexels, w);
            Bounds b = WorldBounds(m.entry->localBounds, w);
            if (first) {
                c.bounds = b;
                first = false;
            } else {
                c.bounds.Encapsulate(b.min());
                c.bounds.Encapsulate(b.max());
            }
        }
        c.palette.Upload(scratchTexels);
        c.matricesDirty = false;
    }

    void PrepareSingle(Entry& e) {
        if (!e.mesh) return;
        if (e.gpuMesh != e.mesh || e.gpuVersion != e.mesh->version()) {
            scratchVerts.clear();
            scratchIdx.clear();
            e.subRanges.clear();
            // Sub-meshes share one buffer; each draws its own index range.
            for (int s = 0; s < e.mesh->subMeshCount(); ++s) {
                size_t start = scratchIdx.size();
                AppendMesh(*e.mesh, s, 0.0f, scratchVerts, scratchIdx);
                e.subRanges.emplace_back(static_cast<uint32_t>(start),
                                         static_cast<uint32_t>(scratchIdx.size() - start));
            }
            e.gpu.Upload(scratchVerts, scratchIdx);
            e.gpuMesh = e.mesh;
            e.gpuVersion = e.mesh->version();
        }
        uint64_t tv = e.renderer->transform().worldVersion();
        if (e.paletteVersion != tv || !e.palette.buffer) {
            Mat4 w = e.renderer->transform().localToWorldMatrix();
            scratchTexels.clear();
            AppendMatrices(scratchTexels, w);
            e.palette.Upload(scratchTexels);
            e.paletteVersion = tv;
            e.worldBounds = WorldBounds(e.mesh->bounds(), w);
        }
    }

    // ------------------------------------------------------------------ drawing
    void CountDraw(const Material* m, const View& v, uint32_t indices) {
        if (!stats) return;
        ++stats->drawCalls;
        stats->triangles += static_cast<int>(indices / 3);
        ++stats->perMaterialAndCamera[{m, v.camera}];
    }

    void UseMaterial(const Material& m, bool mirrorSurface, GLuint reflectionTex) {
        gl::Uniform4f(mu.color, m.color.r, m.color.g, m.color.b, m.color.a);
        gl::Uniform4f(mu.uvST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                      m.mainTextureOffset.y);
        gl::Uniform1i(mu.lit, m.shading == ShadingKind::Lit ? 1 : 0);
        gl::Uniform1i(mu.mirror, mirrorSurface ? 1 : 0);
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture));
        gl::ActiveTexture(GL_TEXTURE2);
        gl::BindTexture(GL_TEXTURE_2D, mirrorSurface ? reflectionTex : whiteTex);
        if (m.doubleSided) gl::Disable(GL_CULL_FACE);
        else gl::Enable(GL_CULL_FACE);
    }

    void BindPalette(const Palette& p) {
        gl::ActiveTexture(GL_TEXTURE1);
        gl::BindTexture(GL_TEXTURE_BUFFER, p.tex);
    }

    void SetBlend(bool transparent) {
        if (transparent) {
            gl::Enable(GL_BLEND);
            gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            gl::DepthMask(GL_FALSE);
        } else {
            gl::Disable(GL_BLEND);
            gl::DepthMask(GL_TRUE);
        }
    }

    void DrawChunk(const Chunk& c, const View& v) {
        if (!c.gpu.indexCount) return;
        BindPalette(c.palette);
        gl::BindVertexArray(c.gpu.vao);
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.gpu.indexCount), GL_UNSIGNED_INT, nullptr);
        CountDraw(c.group->material.get(), v, c.gpu.indexCount);
    }

    void DrawSingle(Entry& e, const View& v, bool transparentPass) {
        PrepareSingle(e);
        if (!e.gpu.vao) return;
        BindPalette(e.palette);
        gl::BindVertexArray(e.gpu.vao);
        bool mirrorSurface = e.mirror && mirrorsOn && !v.reflection;
        GLuint refl = 0;
        if (mirrorSurface) {
            auto it = mirrorTargets.find(&e);
            if (it == mirrorTargets.end() || !it->second.fbo) mirrorSurface = false;
            else refl = it->second.color;
        }
        size_t n = std::min(e.subRanges.size(), e.materials.size());
        for (size_t s = 0; s < n; ++s) {
            const Material* m = e.materials[s].get();
            if (!m || !e.subRanges[s].second) continue;
            if (m->transparent() != transparentPass) continue;
            UseMaterial(*m, mirrorSurface, refl);
            gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(e.subRanges[s].second), GL_UNSIGNED_INT,
                             reinterpret_cast<void*>(static_cast<uintptr_t>(e.subRanges[s].first) * 4));
            CountDraw(m, v, e.subRanges[s].second);
        }
    }

    void DrawParticles(ParticleSystem& ps, const View& v) {
        if (ps.particles().empty()) return;
        scratchVerts.clear();
        scratchIdx.clear();
        for (const Particle& p : ps.particles()) {
            Vec3 c = ps.WorldPosition(p);
            Color col = ps.DrawColor(p);
            float h = p.size * 0.5f;
            Vec3 r = v.right * h, u = v.up * h;
            const Vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
            const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            auto base = static_cast<uint32_t>(scratchVerts.size());
            for (int k = 0; k < 4; ++k) {
                GpuVertex g{};
                g.pos[0] = corners[k].x;
                g.pos[1] = corners[k].y;
                g.pos[2] = corners[k].z;
                g.uv[0] = uvs[k][0];
                g.uv[1] = uvs[k][1];
                g.col[0] = ToByte(col.r);
                g.col[1] = ToByte(col.g);
                g.col[2] = ToByte(col.b);
                g.col[3] = ToByte(col.a);
                scratchVerts.push_back(g);
            }
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) scratchIdx.push_back(base + i);
        }
        particleMesh.Upload(scratchVerts, scratchIdx);
        static const Material fallback = [] {
            Material m("Default-Particle", ShadingKind::Transparent);
            return m;
        }();
        const Material& m = ps.material ? *ps.material : fallback;
        UseMaterial(m, false, 0);
        if (m.HasColor("_TintColor")) {
            Color t = m.GetColor("_TintColor");
            gl::Uniform4f(mu.color, m.color.r * t.r, m.color.g * t.g, m.color.b * t.b, m.color.a * t.a);
        }
        gl::Uniform1i(mu.lit, 0);
        if (!m.mainTexture) {
            gl::ActiveTexture(GL_TEXTURE0);
            gl::BindTexture(GL_TEXTURE_2D, particleTex);
        }
        gl::Disable(GL_CULL_FACE);
        BindPalette(identityPalette);
        gl::BindVertexArray(particleMesh.vao);
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(particleMesh.indexCount), GL_UNSIGNED_INT, nullptr);
        CountDraw(ps.material.get(), v, particleMesh.indexCount);
    }

    void DrawPass(Engine& engine, const View& v) {
        RenderWorld* world = RenderWorld::Find(engine);
        gl::UseProgram(meshProgram);
        gl::UniformMatrix4fv(mu.viewProj, 1, GL_FALSE, v.viewProj.m);
        gl::Uniform4f(mu.clipPlane, v.clip[0], v.clip[1], v.clip[2], v.clip[3]);
        gl::Uniform3f(mu.lightDir, lightDir.x, lightDir.y, lightDir.z);
        gl::Uniform3f(mu.lightColor, lightColor.x, lightColor.y, lightColor.z);
        gl::Uniform3f(mu.ambient, ambient.x, ambient.y, ambient.z);
        if (v.reflection) gl::Enable(GL_CLIP_DISTANCE0);
        else gl::Disable(GL_CLIP_DISTANCE0);
        // A reflection mirrors the image, which turns clockwise faces round.
        gl::FrontFace(v.reflection ? GL_CCW : GL_CW);
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);

        // Opaque batches by queue, then material, so state changes are few.
        std::vector<Group*> opaque;
        struct Far {
            float distance;
            const Chunk* chunk;
            Entry* entry;
            ParticleSystem* particles;
        };
        std::vector<Far> transparent;
        for (auto& [key, g] : groups) {
            if (!(v.mask & (1u << (g->layer & 31)))) continue;
            if (g->material->transparent()) {
                for (auto& c : g->chunks)
                    transparent.push_back({(c->bounds.center - v.eye).sqrMagnitude(), c.get(), nullptr, nullptr});
            } else {
                opaque.push_back(g.get());
            }
        }
        std::sort(opaque.begin(), opaque.end(), [](const Group* a, const Group* b) {
            int qa = a->material->renderQueue(), qb = b->material->renderQueue();
            return qa != qb ? qa < qb : a->material.get() < b->material.get();
        });
        SetBlend(false);
        for (Group* g : opaque) {
            UseMaterial(*g->material, false, 0);
            for (auto& c : g->chunks) DrawChunk(*c, v);
        }
        std::vector<Entry*> singles;
        for (auto& [id, e] : entries) {
            if (!e->single || !e->mesh || e.get() == v.skip) continue;
            if (v.reflection && e->mirror) continue;  // no mirrors in mirrors
            if (!(v.mask & (1u << (e->layer & 31)))) continue;
            singles.push_back(e.get());
        }
        std::sort(singles.begin(), singles.end(),
                  [](const Entry* a, const Entry* b) { return a->renderer->drawId() < b->renderer->drawId(); });
        for (Entry* e : singles) {
            DrawSingle(*e, v, false);
            bool anyTransparent = false;
            for (const auto& m : e->materials) anyTransparent |= m && m->transparent();
            if (anyTransparent)
                transparent.push_back({(e->worldBounds.center - v.eye).sqrMagnitude(), nullptr, e, nullptr});
        }
        if (particlesOn && world)
            for (ParticleSystem* ps : world->particleSystems()) {
                if (!(v.mask & (1u << (ps->gameObject().layer() & 31))) || ps->particles().empty()) continue;
                float d = (ps->transform().position() - v.eye).sqrMagnitude();
                transparent.push_back({d, nullptr, nullptr, ps});
            }
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const Far& a, const Far& b) { return a.distance > b.distance; });
        SetBlend(true);
        for (const Far& f : transparent) {
            if (f.chunk) {
                UseMaterial(*f.chunk->group->material, false, 0);
                DrawChunk(*f.chunk, v);
            } else if (f.entry) {
                DrawSingle(*f.entry, v, true);
            } else if (f.particles) {
                DrawParticles(*f.particles, v);
            }
        }
        SetBlend(false);
        gl::BindVertexArray(0);
    }

    void DrawMirrorReflection(Engine& engine, Entry& e, const Camera& cam, const View& camView) {
        MirrorScript* ms = e.renderer->gameObject().GetComponent<MirrorScript>();
        if (!ms) return;
        int size = std::clamp(ms->TextureSize, 16, 4096);
        RenderTarget& rt = mirrorTargets[&e];
        if (!rt.Ensure(size, size, true)) return;
        const Transform& t = e.renderer->transform();
        Vec3 n = (ms->NormalIsForward ? t.forward() : t.up()).normalized();
        Vec3 p0 = t.position();
        // The kept side is the one the camera looks from.
        if (Vec3::Dot(camView.eye - p0, n) < 0) n = -n;
        float d = -Vec3::Dot(n, p0);
        // Reflection about the plane n.x + d = 0.
        Mat4 r;
        r.at(0, 0) = 1 - 2 * n.x * n.x;
        r.at(0, 1) = -2 * n.x * n.y;
        r.at(0, 2) = -2 * n.x * n.z;
        r.at(0, 3) = -2 * d * n.x;
        r.at(1, 0) = -2 * n.y * n.x;
        r.at(1, 1) = 1 - 2 * n.y * n.y;
        r.at(1, 2) = -2 * n.y * n.z;
        r.at(1, 3) = -2 * d * n.y;
        r.at(2, 0) = -2 * n.z * n.x;
        r.at(2, 1) = -2 * n.z * n.y;
        r.at(2, 2) = 1 - 2 * n.z * n.z;
        r.at(2, 3) = -2 * d * n.z;
        float aspect = ms->AspectRatio > 0 ? ms->AspectRatio : cam.aspect();
        Mat4 proj;
        float farZ = std::max(ms->FarClipPlane, cam.nearClipPlane + 1e-3f);
        if (cam.orthographic)
            proj = Mat4::Orthographic(-cam.orthographicSize * aspect, cam.orthographicSize * aspect,
                                      -cam.orthographicSize, cam.orthographicSize, cam.nearClipPlane, farZ);
        else proj = Mat4::Perspective(cam.fieldOfView, aspect, cam.nearClipPlane, farZ);
        View v;
        v.camera = &cam;
        Mat4 view = cam.worldToCameraMatrix() * r;
        v.viewProj = proj * view;
        v.eye = r.MultiplyPoint3x4(camView.eye);
        v.right = {view.at(0, 0), view.at(0, 1), view.at(0, 2)};
        v.up = {view.at(1, 0), view.at(1, 1), view.at(1, 2)};
        v.mask = cam.cullingMask & ms->ReflectLayers;
        v.reflection = true;
        v.skip = &e;
        v.clip[0] = n.x;
        v.clip[1] = n.y;
        v.clip[2] = n.z;
        v.clip[3] = d - ms->ClipPlaneOffset;
        gl::BindFramebuffer(GL_FRAMEBUFFER, rt.fbo);
        gl::Viewport(0, 0, size, size);
        gl::Disable(GL_SCISSOR_TEST);
        const Color& bg = cam.backgroundColor;
        gl::ClearColor(bg.r, bg.g, bg.b, 1.0f);
        gl::DepthMask(GL_TRUE);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawPass(engine, v);
    }

    void DrawCamera(Engine& engine, const Camera& cam, int w, int h) {
        Rect px = cam.pixelRect();
        int x0 = static_cast<int>(std::lround(px.x)), y0 = static_cast<int>(std::lround(px.y));
        int vw = static_cast<int>(std::lround(px.width)), vh = static_cast<int>(std::lround(px.height));
        vw = std::min(vw, w - x0);
        vh = std::min(vh, h - y0);
        if (vw <= 0 || vh <= 0) return;
        View v;
        v.camera = &cam;
        Mat4 view = cam.worldToCameraMatrix();
        v.viewProj = cam.projectionMatrix() * view;
        v.eye = cam.transform().position();
        v.right = cam.transform().right();
        v.up = cam.transform().up();
        v.mask = cam.cullingMask;

        if (mirrorsOn)
            for (auto& [id, e] : entries)
                if (e->mirror && e->mesh && (cam.cullingMask & (1u << (e->layer & 31))))
                    DrawMirrorReflection(engine, *e, cam, v);

        gl::BindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
        gl::Viewport(x0, y0, vw, vh);
        gl::Scissor(x0, y0, vw, vh);
        gl::Enable(GL_SCISSOR_TEST);
        gl::DepthMask(GL_TRUE);
        if (cam.clearFlags == CameraClearFlags::SolidColor) {
            const Color& bg = cam.backgroundColor;
            gl::ClearColor(bg.r, bg.g, bg.b, 1.0f);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam.clearFlags == CameraClearFlags::Depth) {
            gl::Clear(GL_DEPTH_BUFFER_BIT);
        }
        DrawPass(engine, v);
        gl::Disable(GL_SCISSOR_TEST);
    }

    void DrawUi(const std::function<void(DrawList2D&)>& buildUi, int w, int h) {
        if (!buildUi) return;
        ui.Clear();
        buildUi(ui);
        if (ui.batches.empty() || ui.vertices.empty()) return;
        gl::BindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
        gl::Viewport(0, 0, w, h);
        gl::Disable(GL_DEPTH_TEST);
        gl::Disable(GL_CULL_FACE);
        gl::Disable(GL_CLIP_DISTANCE0);
        SetBlend(true);
        gl::UseProgram(uiProgram);
        gl::Uniform2f(uu.screen, static_cast<float>(w), static_cast<float>(h));
        gl::BindVertexArray(uiVao);
        gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(Vertex2D)),
                       ui.vertices.data(), GL_STREAM_DRAW);
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * sizeof(uint32_t)),
                       ui.indices.data(), GL_STREAM_DRAW);
        gl::ActiveTexture(GL_TEXTURE0);
        for (const DrawBatch2D& b : ui.batches) {
            if (!b.indexCount || static_cast<size_t>(b.firstIndex) + b.indexCount > ui.indices.size()) continue;
            gl::BindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
            gl::Uniform1i(uu.alphaOnly, b.alphaTexture ? 1 : 0);
            gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                             reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * 4));
            if (stats) {
                ++stats->drawCalls;
                ++stats->uiDrawCalls;
            }
        }
        gl::BindVertexArray(0);
        SetBlend(false);
        gl::Enable(GL_DEPTH_TEST);
    }
};

GlScene::GlScene() : s_(std::make_unique<State>()) {}
GlScene::~GlScene() = default;

bool GlScene::Init(std::string& error) {
    State& s = *s_;
    s.meshProgram = Link(kMeshVS, kMeshFS, error);
    if (!s.meshProgram) return false;
    s.uiProgram = Link(kUiVS, kUiFS, error);
    if (!s.uiProgram) return false;
    GLuint p = s.meshProgram;
    s.mu = {gl::GetUniformLocation(p, "uPalette"),    gl::GetUniformLocation(p, "uViewProj"),
            gl::GetUniformLocation(p, "uUvST"),       gl::GetUniformLocation(p, "uClipPlane"),
            gl::GetUniformLocation(p, "uColor"),      gl::GetUniformLocation(p, "uTex"),
            gl::GetUniformLocation(p, "uReflection"), gl::GetUniformLocation(p, "uLit"),
            gl::GetUniformLocation(p, "uMirror"),     gl::GetUniformLocation(p, "uLightDir"),
            gl::GetUniformLocation(p, "uLightColor"), gl::GetUniformLocation(p, "uAmbient")};
    gl::UseProgram(p);
    gl::Uniform1i(s.mu.tex, 0);
    gl::Uniform1i(s.mu.palette, 1);
    gl::Uniform1i(s.mu.reflection, 2);
    s.uu = {gl::GetUniformLocation(s.uiProgram, "uScreen"), gl::GetUniformLocation(s.uiProgram, "uTex"),
            gl::GetUniformLocation(s.uiProgram, "uAlphaOnly")};
    gl::UseProgram(s.uiProgram);
    gl::Uniform1i(s.uu.tex, 0);
    gl::UseProgram(0);

    auto makeTex = [](int w, int h, const std::vector<uint8_t>& px) {
        GLuint t = 0;
        gl::GenTextures(1, &t);
        gl::BindTexture(GL_TEXTURE_2D, t);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return t;
    };
    s.whiteTex = makeTex(1, 1, {255, 255, 255, 255});
    // A soft round dot for particles without a texture of their own.
    const int n = 32;
    std::vector<uint8_t> dot(static_cast<size_t>(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float a = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            uint8_t* px = &dot[static_cast<size_t>((y * n + x) * 4)];
            px[0] = px[1] = px[2] = 255;
            px[3] = ToByte(a * a * (3 - 2 * a));
        }
    s.particleTex = makeTex(n, n, dot);

    std::vector<float> id;
    AppendIdentityMatrices(id);
    s.identityPalette.Upload(id);

    gl::GenVertexArrays(1, &s.uiVao);
    gl::GenBuffers(1, &s.uiVbo);
    gl::GenBuffers(1, &s.uiIbo);
    gl::BindVertexArray(s.uiVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    gl::BindVertexArray(0);
    GLenum err = gl::GetError();
    if (err != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

void GlScene::Release() {
    State& s = *s_;
    for (auto& [id, e] : s.entries) s.Forget(*e);
    s.entries.clear();
    for (auto& [k, g] : s.groups)
        for (auto& c : g->chunks) {
            c->gpu.Destroy();
            c->palette.Destroy();
        }
    s.groups.clear();
    for (auto& [k, t] : s.textures) gl::DeleteTextures(1, &t.id);
    s.textures.clear();
    for (auto& [k, rt] : s.mirrorTargets) rt.Destroy();
    s.mirrorTargets.clear();
    s.frame.Destroy();
    s.identityPalette.Destroy();
    s.particleMesh.Destroy();
    if (s.uiVao) gl::DeleteVertexArrays(1, &s.uiVao);
    if (s.uiVbo) gl::DeleteBuffers(1, &s.uiVbo);
    if (s.uiIbo) gl::DeleteBuffers(1, &s.uiIbo);
    if (s.whiteTex) gl::DeleteTextures(1, &s.whiteTex);
    if (s.particleTex) gl::DeleteTextures(1, &s.particleTex);
    if (s.meshProgram) gl::DeleteProgram(s.meshProgram);
    if (s.uiProgram) gl::DeleteProgram(s.uiProgram);
    s.uiVao = s.uiVbo = s.uiIbo = s.whiteTex = s.particleTex = s.meshProgram = s.uiProgram = 0;
    s.frameDrawn = false;
}

void GlScene::DrawFrame(Engine& engine, int w, int h, const std::function<void(DrawList2D&)>& buildUi,
                        RenderStats& stats) {
    State& s = *s_;
    stats = RenderStats{};
    s.stats = &stats;
    if (w <= 0 || h <= 0 || !s.frame.Ensure(w, h, false)) {
        s.stats = nullptr;
        return;
    }
    s.particlesOn = QualitySettings::particlesEnabled();
    s.mirrorsOn = QualitySettings::mirrorsEnabled();
    s.Sync(engine);

    // The brightest directional light lights the scene.
    s.lightColor = {0, 0, 0};
    s.lightDir = {0, -1, 0};
    RenderWorld* world = RenderWorld::Find(engine);
    if (world) {
        s.ambient = {world->ambientLight.r, world->ambientLight.g, world->ambientLight.b};
        float best = -1;
        for (Light* l : world->lights()) {
            if (l->type != LightType::Directional) continue;
            float power = l->intensity * (l->color.r + l->color.g + l->color.b);
            if (power <= best) continue;
            best = power;
            s.lightDir = l->direction().normalized();
            s.lightColor = Vec3{l->color.r, l->color.g, l->color.b} * l->intensity;
        }
    }

    gl::BindFramebuffer(GL_FRAMEBUFFER, s.frame.fbo);
    gl::Viewport(0, 0, w, h);
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::CullFace(GL_BACK);

    std::vector<Camera*> cams = Camera::allCameras();
    stats.cameras = static_cast<int>(cams.size());
    for (Camera* cam : cams) s.DrawCamera(engine, *cam, w, h);
    s.DrawUi(buildUi, w, h);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (s.frameNo % 120 == 0) s.SweepTextures();
    s.frameDrawn = true;
    s.stats = nullptr;
}

void GlScene::PresentToWindow() {
    State& s = *s_;
    if (!s.frame.fbo) return;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, s.frame.fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::BlitFramebuffer(0, 0, s.frame.w, s.frame.h, 0, 0, s.frame.w, s.frame.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlScene::hasFrame() const { return s_->frameDrawn && s_->frame.fbo; }

bool GlScene::ReadFrame(RgbaImage& out) {
    State& s = *s_;
    if (!hasFrame()) return false;
    out.width = s.frame.w;
    out.height = s.frame.h;
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, s.frame.fbo);
    gl::ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    FlipRows(out);
    return true;
}

}  // namespace engine
