#include "engine/backend/GlScene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/backend/GlFunctions.h"
#include "engine/backend/GlMeshCache.h"
#include "engine/backend/GlParticles.h"
#include "engine/backend/GlPrograms.h"
#include "engine/backend/GlResources.h"
#include "engine/backend/GlTextures.h"
#include "engine/backend/GlUi.h"
#include "engine/backend/Renderer.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderFrame.h"
#include "engine/storage/Png.h"

namespace engine {

using Entry = GlMeshCache::Entry;
using Chunk = GlMeshCache::Chunk;
using Group = GlMeshCache::Group;

struct GlScene::State {
    MeshProgram mesh;
    GlTextures textures;
    GlMeshCache meshes;
    GlParticles particles;
    GlUi ui;
    Palette identityPalette;
    RenderTarget target;
    RenderTarget sceneTarget;  // the cameras' pictures below full resolution
    // A snapshot's meshes while its picture is drawn, then freed: they are
    // drawn once, and may be nowhere in the scene.
    GlMeshCache snapshotMeshes;
    std::vector<MeshDraw> snapshotRecords;
    GlMeshCache* pass = &meshes;  // the meshes the pass being drawn reads
    bool frameDrawn = false;
    GLsync lastFrameDone = nullptr;  // signalled once the previous frame is drawn
    uint64_t frameNo = 0;
    RenderStats* stats = nullptr;
    const RenderFrame* frame = nullptr;  // while it is drawn

    // What one pass draws, in order; kept so passes allocate nothing.
    struct Far {
        float distance;
        uint32_t order;  // equal distances keep the order they were found in
        const Chunk* chunk;
        Entry* entry;
        const ParticleDraw* effect;
    };
    std::vector<const Group*> opaque;
    std::vector<Entry*> singles;
    std::vector<Far> transparent;
    Frustum frustum;  // of the pass being drawn

    // Work wholly outside the pass's view is left out: Mesa's software
    // rasteriser transforms every vertex it is given, on screen or not.
    bool Visible(const Bounds& b) {
        if (frustum.Intersects(b)) return true;
        if (stats) ++stats->culled;
        return false;
    }

    void CountDraw(const Material* m, const ViewDraw& v, uint32_t indices) {
        if (!stats) return;
        ++stats->drawCalls;
        stats->triangles += static_cast<int>(indices / 3);
        ++stats->perMaterialAndCamera[{m, v.camera}];
    }

    void UseMaterial(const Material& m, bool mirrorSurface, GLuint reflectionTex) {
        gl::Uniform4f(mesh.color, m.color.r, m.color.g, m.color.b, m.color.a);
        gl::Uniform4f(mesh.uvST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                      m.mainTextureOffset.y);
        gl::Uniform1i(mesh.lit, m.shading == ShadingKind::Lit ? 1 : m.shading == ShadingKind::Strands ? 2 : 0);
        gl::Uniform1i(mesh.mirror, mirrorSurface ? 1 : 0);
        gl::ActiveTexture(GL_TEXTURE0 + MeshProgram::kTextureUnit);
        gl::BindTexture(GL_TEXTURE_2D, textures.For(m.mainTexture));
        gl::ActiveTexture(GL_TEXTURE0 + MeshProgram::kReflectionUnit);
        gl::BindTexture(GL_TEXTURE_2D, mirrorSurface ? reflectionTex : textures.white());
        if (m.doubleSided) gl::Disable(GL_CULL_FACE);
        else gl::Enable(GL_CULL_FACE);
    }

    static void BindPalette(const Palette& p) {
        gl::ActiveTexture(GL_TEXTURE0 + MeshProgram::kPaletteUnit);
        gl::BindTexture(GL_TEXTURE_BUFFER, p.tex);
    }

    void DrawChunk(const Chunk& c, const ViewDraw& v) {
        if (!c.gpu.indexCount || !Visible(c.bounds)) return;
        BindPalette(c.palette);
        gl::BindVertexArray(c.gpu.vao);
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.gpu.indexCount), GL_UNSIGNED_INT, nullptr);
        CountDraw(c.group->material.get(), v, c.gpu.indexCount);
    }

    // `e` is prepared (PrepareSingle) and in view.
    void DrawSingle(Entry& e, const ViewDraw& v, bool transparentPass) {
        if (!e.gpu.vao) return;
        BindPalette(e.palette);
        gl::BindVertexArray(e.gpu.vao);
        bool mirrorSurface = e.mirror && frame->mirrors && !v.reflection && e.reflection.fbo;
        GLuint refl = mirrorSurface ? e.reflection.color : 0;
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

    void DrawParticles(const ParticleDraw& effect, const ViewDraw& v) {
        const GpuMesh& quads = particles.Build(*frame, effect, v);
        static const Material fallback = [] {
            Material m("Default-Particle", ShadingKind::Transparent);
            return m;
        }();
        const Material& m = effect.material ? *effect.material : fallback;
        UseMaterial(m, false, 0);
        if (m.HasColor("_TintColor")) {
            Color t = m.GetColor("_TintColor");
            gl::Uniform4f(mesh.color, m.color.r * t.r, m.color.g * t.g, m.color.b * t.b, m.color.a * t.a);
        }
        gl::Uniform1i(mesh.lit, 0);
        if (!m.mainTexture) {
            gl::ActiveTexture(GL_TEXTURE0 + MeshProgram::kTextureUnit);
            gl::BindTexture(GL_TEXTURE_2D, textures.particleDot());
        }
        gl::Disable(GL_CULL_FACE);
        BindPalette(identityPalette);
        gl::BindVertexArray(quads.vao);
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads.indexCount), GL_UNSIGNED_INT, nullptr);
        CountDraw(effect.material, v, quads.indexCount);
    }

    // Queues transparent work `distance` (squared) away. A distance that is
    // not a number sorts as the farthest, so the order stays well defined.
    void AddFar(float distance, const Chunk* chunk, Entry* entry, const ParticleDraw* effect) {
        if (std::isnan(distance)) distance = std::numeric_limits<float>::infinity();
        transparent.push_back({distance, static_cast<uint32_t>(transparent.size()), chunk, entry, effect});
    }

    static bool Shows(const ViewDraw& v, int layer) { return (v.mask & (1u << (layer & 31))) != 0; }

    void DrawPass(const ViewDraw& v) {
        const SceneLight& light = frame->light;
        gl::UseProgram(mesh.program);
        gl::UniformMatrix4fv(mesh.viewProj, 1, GL_FALSE, v.viewProj.m);
        gl::Uniform4f(mesh.clipPlane, v.clip[0], v.clip[1], v.clip[2], v.clip[3]);
        gl::Uniform3f(mesh.lightDir, light.direction.x, light.direction.y, light.direction.z);
        gl::Uniform3f(mesh.lightColor, light.color.x, light.color.y, light.color.z);
        gl::Uniform3f(mesh.ambient, light.ambient.x, light.ambient.y, light.ambient.z);
        gl::Uniform3f(mesh.eye, v.eye.x, v.eye.y, v.eye.z);
        if (v.reflection) gl::Enable(GL_CLIP_DISTANCE0);
        else gl::Disable(GL_CLIP_DISTANCE0);
        // A reflection mirrors the image, which turns clockwise faces round.
        gl::FrontFace(v.reflection ? GL_CCW : GL_CW);
        frustum = Frustum::FromViewProj(v.viewProj);
        if (v.reflection) frustum.AddPlane(v.clip);
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);

        // Opaque batches by queue, then material, so state changes are few.
        opaque.clear();
        transparent.clear();
        for (const auto& [key, g] : pass->groups()) {
            if (!Shows(v, g->layer)) continue;
            if (g->material->transparent()) {
                for (const auto& c : g->chunks)
                    if (Visible(c->bounds)) AddFar((c->bounds.center - v.eye).sqrMagnitude(), c.get(), nullptr, nullptr);
            } else {
                opaque.push_back(g.get());
            }
        }
        std::sort(opaque.begin(), opaque.end(), [](const Group* a, const Group* b) {
            int qa = a->material->renderQueue(), qb = b->material->renderQueue();
            return qa != qb ? qa < qb : a->material.get() < b->material.get();
        });
        SetBlending(false);
        for (const Group* g : opaque) {
            UseMaterial(*g->material, false, 0);
            for (const auto& c : g->chunks) DrawChunk(*c, v);
        }
        singles.clear();
        for (const auto& [id, e] : pass->entries()) {
            if (!e->single || !e->mesh || e->id == v.skipId) continue;
            if (v.reflection && e->mirror) continue;  // no mirrors in mirrors
            if (!Shows(v, e->layer)) continue;
            pass->PrepareSingle(*e);
            if (!e->gpu.vao || !Visible(e->worldBounds)) continue;
            singles.push_back(e.get());
        }
        std::sort(singles.begin(), singles.end(), [](const Entry* a, const Entry* b) { return a->id < b->id; });
        for (Entry* e : singles) {
            DrawSingle(*e, v, false);
            bool anyTransparent = false;
            for (const auto& m : e->materials) anyTransparent |= m && m->transparent();
            if (anyTransparent) AddFar((e->worldBounds.center - v.eye).sqrMagnitude(), nullptr, e, nullptr);
        }
        for (const ParticleDraw& effect : frame->effects) {
            if (pass != &meshes || !Shows(v, effect.layer)) continue;
            AddFar((effect.origin - v.eye).sqrMagnitude(), nullptr, nullptr, &effect);
        }
        // Back to front. A plain sort with the order as tie-break gives what
        // a stable sort would, without the buffer a stable sort allocates.
        std::sort(transparent.begin(), transparent.end(), [](const Far& a, const Far& b) {
            return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
        });
        SetBlending(true);
        for (const Far& f : transparent) {
            if (f.chunk) {
                UseMaterial(*f.chunk->group->material, false, 0);
                DrawChunk(*f.chunk, v);
            } else if (f.entry) {
                DrawSingle(*f.entry, v, true);
            } else if (f.effect) {
                DrawParticles(*f.effect, v);
            }
        }
        SetBlending(false);
        gl::BindVertexArray(0);
    }

    void DrawReflection(const ReflectionDraw& r) {
        Entry* e = meshes.Find(r.mirrorId);
        if (!e || !e->reflection.Ensure(r.size, r.size, true)) return;
        gl::BindFramebuffer(GL_FRAMEBUFFER, e->reflection.fbo);
        gl::Viewport(0, 0, r.size, r.size);
        gl::Disable(GL_SCISSOR_TEST);
        gl::ClearColor(r.background.r, r.background.g, r.background.b, 1.0f);
        gl::DepthMask(GL_TRUE);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawPass(r.view);
    }

    void DrawCamera(const CameraDraw& c, const RenderTarget& into, float scale) {
        if (c.width <= 0 || c.height <= 0) return;
        for (uint32_t i = c.firstReflection; i < c.firstReflection + c.reflectionCount; ++i)
            DrawReflection(frame->reflections[i]);

        // The viewport in the target's pixels, edges rounded alike so
        // neighbouring viewports still meet.
        const auto px = [scale](int v) { return static_cast<int>(std::lround(static_cast<float>(v) * scale)); };
        const int x = px(c.x), y = px(c.y);
        const int vw = std::max(1, px(c.x + c.width) - x), vh = std::max(1, px(c.y + c.height) - y);
        gl::BindFramebuffer(GL_FRAMEBUFFER, into.fbo);
        gl::Viewport(x, y, vw, vh);
        gl::Scissor(x, y, vw, vh);
        gl::Enable(GL_SCISSOR_TEST);
        gl::DepthMask(GL_TRUE);
        if (c.clear == CameraDraw::Clear::ColorAndDepth) {
            gl::ClearColor(c.background.r, c.background.g, c.background.b, 1.0f);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (c.clear == CameraDraw::Clear::Depth) {
            gl::Clear(GL_DEPTH_BUFFER_BIT);
        }
        DrawPass(c.view);
        gl::Disable(GL_SCISSOR_TEST);
    }

    // A snapshot's picture, drawn at twice its size and halved into its
    // texture, so that its edges (a strand of hair, the line of a jaw) come
    // out smooth. Where the driver refuses a step the texture keeps showing
    // its own pixels.
    void DrawSnapshot(const SnapshotDraw& s) {
        const int w = s.target->width(), h = s.target->height();
        RenderTarget big;
        if (!big.Ensure(w * 2, h * 2, false)) return;
        const auto first = frame->snapshotMeshes.begin() + s.firstMesh;
        snapshotRecords.assign(first, first + s.meshCount);
        snapshotMeshes.Update(snapshotRecords);
        gl::BindFramebuffer(GL_FRAMEBUFFER, big.fbo);
        gl::Viewport(0, 0, w * 2, h * 2);
        gl::Disable(GL_SCISSOR_TEST);
        gl::ClearColor(s.background.r, s.background.g, s.background.b, 1.0f);
        gl::DepthMask(GL_TRUE);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The picture stays opaque where transparent surfaces blend in.
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        pass = &snapshotMeshes;
        DrawPass(s.view);
        pass = &meshes;
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Nothing of it is kept, not even the room its buffers took.
        snapshotMeshes.Release();
        snapshotMeshes = GlMeshCache();
        snapshotRecords = {};

        GLuint resolve = 0;
        gl::GenFramebuffers(1, &resolve);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve);
        const GLuint tex = textures.Target(s.target, w, h);
        gl::FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        if (tex && gl::CheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            gl::BindFramebuffer(GL_READ_FRAMEBUFFER, big.fbo);
            gl::BlitFramebuffer(0, 0, w * 2, h * 2, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        } else {
            textures.Forget(*s.target);
        }
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::DeleteFramebuffers(1, &resolve);
        big.Destroy();
    }

    void DrawFrame(int w, int h) {
        ++frameNo;
        stats->batchRebuilds = meshes.Update(frame->meshes);
        for (const SnapshotDraw& s : frame->snapshots) DrawSnapshot(s);

        gl::BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        gl::Viewport(0, 0, w, h);
        gl::Disable(GL_SCISSOR_TEST);
        gl::DepthMask(GL_TRUE);
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl::CullFace(GL_BACK);

        stats->cameras = static_cast<int>(frame->cameras.size());
        // Below full resolution the cameras draw into a smaller picture,
        // stretched over the frame before the interface goes on top.
        const float scale = frame->sceneScale;
        const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
        const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
        const bool scaled = (sw < w || sh < h) && sceneTarget.Ensure(sw, sh, false);
        if (scaled) {
            gl::BindFramebuffer(GL_FRAMEBUFFER, sceneTarget.fbo);
            gl::Viewport(0, 0, sw, sh);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            for (const CameraDraw& c : frame->cameras) DrawCamera(c, sceneTarget, scale);
            gl::Disable(GL_SCISSOR_TEST);
            gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget.fbo);
            gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo);
            gl::BlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            gl::BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
            stats->sceneWidth = sw;
            stats->sceneHeight = sh;
        } else {
            for (const CameraDraw& c : frame->cameras) DrawCamera(c, target, 1.0f);
            stats->sceneWidth = w;
            stats->sceneHeight = h;
        }
        gl::Viewport(0, 0, w, h);
        int uiCalls = ui.Draw(frame->ui, target.fbo, w, h, textures);
        stats->drawCalls += uiCalls;
        stats->uiDrawCalls += uiCalls;
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        // Painted textures are made anew as a level goes on; the copies of
        // those dropped go at once rather than piling up between sweeps.
        textures.Sweep();
        frameDrawn = true;
    }
};

GlScene::GlScene() : s_(std::make_unique<State>()) {}
GlScene::~GlScene() = default;

bool GlScene::Init(std::string& error) {
    State& s = *s_;
    if (!s.mesh.Init(error) || !s.ui.Init(error)) return false;
    s.textures.Init();
    std::vector<float> id;
    AppendMatrices(id, Mat4::Identity());
    s.identityPalette.Upload(id);
    GLenum err = gl::GetError();
    if (err != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

void GlScene::Release() {
    State& s = *s_;
    if (s.lastFrameDone) gl::DeleteSync(s.lastFrameDone);
    s.lastFrameDone = nullptr;
    s.meshes.Release();
    s.snapshotMeshes.Release();
    s.textures.Release();
    s.target.Destroy();
    s.sceneTarget.Destroy();
    s.identityPalette.Destroy();
    s.particles.Release();
    s.ui.Release();
    s.mesh.Release();
    s.frameDrawn = false;
}

void GlScene::DrawFrame(const RenderFrame& frame, int w, int h, RenderStats& stats) {
    State& s = *s_;
    // A driver draws queued frames behind the program's back, and nothing
    // bounds its queue when no swap waits for the screen (offscreen, or a
    // window without vertical sync). Mesa's software rasteriser keeps each
    // queued frame's binned triangles, tens of megabytes for a head of hair,
    // so a program running ahead of it piles them up. The last frame is
    // waited for here, once this frame's game work is done and before its
    // drawing starts: the two still overlap, and at most one frame is queued.
    if (s.lastFrameDone) {
        // A driver that never signals costs a second a frame, not a hang.
        gl::ClientWaitSync(s.lastFrameDone, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        gl::DeleteSync(s.lastFrameDone);
        s.lastFrameDone = nullptr;
    }
    // The per-material counts keep their entries from frame to frame, so a
    // steady scene counts without allocating; what was not drawn is dropped.
    auto perMaterial = std::move(stats.perMaterialAndCamera);
    stats = RenderStats{};
    stats.perMaterialAndCamera = std::move(perMaterial);
    for (auto& [key, n] : stats.perMaterialAndCamera) n = 0;
    if (w > 0 && h > 0 && s.target.Ensure(w, h, false)) {
        s.stats = &stats;
        s.frame = &frame;
        s.DrawFrame(w, h);
        s.stats = nullptr;
        s.frame = nullptr;
    }
    std::erase_if(stats.perMaterialAndCamera, [](const auto& kv) { return kv.second == 0; });
    const gl::LiveObjects live = gl::Live();
    stats.glBuffers = live.buffers;
    stats.glTextures = live.textures;
    stats.glVertexArrays = live.vertexArrays;
}

void GlScene::PresentToWindow() {
    State& s = *s_;
    if (!s.target.fbo) return;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, s.target.fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::BlitFramebuffer(0, 0, s.target.w, s.target.h, 0, 0, s.target.w, s.target.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlScene::EndFrame() {
    State& s = *s_;
    if (s.lastFrameDone) gl::DeleteSync(s.lastFrameDone);
    s.lastFrameDone = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl::Flush();
}

bool GlScene::hasFrame() const { return s_->frameDrawn && s_->target.fbo; }

bool GlScene::ReadFrame(RgbaImage& out) {
    State& s = *s_;
    if (!hasFrame()) return false;
    out.width = s.target.w;
    out.height = s.target.h;
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, s.target.fbo);
    gl::ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    FlipRows(out);
    return true;
}

}  // namespace engine
