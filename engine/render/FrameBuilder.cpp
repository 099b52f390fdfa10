/*
 * Turns the present state of the render world into one RenderFrame. Build clears the frame, picks
 * the light, makes a mesh record for each renderer and a pass for each camera, then adds
 * particles, snapshots and the interface. Meshes come before cameras because mirror reflections
 * are chosen from finished mesh records. Records borrow pointers to meshes, material arrays and
 * cameras, so the frame must be used before those change or go away. Without a render world only
 * the settings and the interface are filled in.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MirrorScript.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SnapshotCamera.h"

namespace engine {
namespace {

// The brightest directional light lights the scene.
void AddLight(const RenderWorld& world, SceneLight& out) {
    out.ambient = {world.ambientLight.r, world.ambientLight.g, world.ambientLight.b};
    // Starting below zero lets a light of power 0 still set the direction. On a tie the earlier
    // light in the list stays, and with no directional light the direction and colour keep their
    // cleared values.
    float best = -1;
    for (const Light* l : world.lights()) {
        if (l->type != LightType::Directional) continue;
        float power = l->intensity * (l->color.r + l->color.g + l->color.b);
        if (power <= best) continue;
        best = power;
        out.direction = l->direction().normalized();
        out.color = Vec3{l->color.r, l->color.g, l->color.b} * l->intensity;
    }
}

// The view of `cam` mirrored about the plane of `mirror` (the mirror's own
// renderer), kept on the side the camera looks from.
void AddReflection(const BaseRenderer& mirror, const MeshDraw& record, const Camera& cam, const ViewDraw& camView,
                   float scale, RenderFrame& out) {
    const MirrorScript* ms = mirror.gameObject().GetComponent<MirrorScript>();
    if (!ms) return;
    const Transform& t = mirror.transform();
    Vec3 n = (ms->NormalIsForward ? t.forward() : t.up()).normalized();
    Vec3 p0 = t.position();
    // The normal must point to the eye's side before d is derived from it, because the clip plane
    // below keeps its positive side. Either sign would give the same reflection matrix.
    if (Vec3::Dot(camView.eye - p0, n) < 0) n = -n;
    float d = -Vec3::Dot(n, p0);
    // Reflection about the plane n.x + d = 0.
    Mat4 r;
    // With n = (0, 0, 1) and the mirror at z = 2, d is -2, so the last row below reads z' = -z +
    // 4: an eye at z = 5 lands at z = -1, as far behind the mirror as it was in front.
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
    // The mirror's own far distance replaces the camera's, held just beyond the near plane so that
    // the projection's depth range cannot be zero or negative.
    float farZ = std::max(ms->FarClipPlane, cam.nearClipPlane + 1e-3f);
    if (cam.orthographic)
        proj = Mat4::Orthographic(-cam.orthographicSize * aspect, cam.orthographicSize * aspect, -cam.orthographicSize,
                                  cam.orthographicSize, cam.nearClipPlane, farZ);
    else proj = Mat4::Perspective(cam.fieldOfView, aspect, cam.nearClipPlane, farZ);

    ReflectionDraw& rd = out.reflections.emplace_back();
    rd.mirrorId = record.id;
    // A TextureSize of 512 at scale 0.5 gives a side of 256 pixels; the limits keep a tiny scale
    // from reaching zero.
    rd.size = std::clamp(static_cast<int>(static_cast<float>(ms->TextureSize) * scale), 16, 4096);
    rd.background = cam.backgroundColor;
    ViewDraw& v = rd.view;
    v.camera = &cam;
    // World points are reflected first and then seen by the unchanged camera. The reflection also
    // reverses the winding of triangles on screen.
    Mat4 view = cam.worldToCameraMatrix() * r;
    v.viewProj = proj * view;
    v.eye = r.MultiplyPoint3x4(camView.eye);
    // The rows of the view matrix are the eye's axes in world space, so right and up already
    // include the reflection and agree with viewProj.
    v.right = {view.at(0, 0), view.at(0, 1), view.at(0, 2)};
    v.up = {view.at(1, 0), view.at(1, 1), view.at(1, 2)};
    v.mask = cam.cullingMask & ms->ReflectLayers;
    v.reflection = true;
    v.skipId = record.id;
    v.clip[0] = n.x;
    v.clip[1] = n.y;
    v.clip[2] = n.z;
    // n has unit length, so a positive offset moves the plane that far out from the mirror towards
    // the eye: at 0.1, points nearer than 0.1 units to the surface fall on the negative side.
    v.clip[3] = d - ms->ClipPlaneOffset;
}

void AddParticles(const RenderWorld& world, RenderFrame& out) {
    for (const ParticleSystem* ps : world.particleSystems()) {
        const std::vector<Particle>& live = ps->particles();
        if (live.empty()) continue;
        ParticleDraw& e = out.effects.emplace_back();
        e.material = ps->material.get();
        e.layer = ps->gameObject().layer();
        e.origin = ps->transform().position();
        // The particles of all systems share one array, and first and count mark this system's run
        // in it. After a system of 30, the next starts at 30.
        e.first = static_cast<uint32_t>(out.particles.size());
        e.count = static_cast<uint32_t>(live.size());
        for (const Particle& p : live) out.particles.push_back({ps->WorldPosition(p), p.size, ps->DrawColor(p)});
    }
}

// The pictures asked of snapshot cameras since the last drawn frame. Each
// subject is a record of its own, numbered within its picture, since a
// renderer that was never enabled has no draw id yet.
void AddSnapshots(const RenderWorld& world, RenderFrame& out) {
    for (SnapshotCamera* sc : world.snapshotCameras()) {
        if (!sc->pending()) continue;
        // The request is taken before the target is checked, so a camera without a usable target
        // gets no picture for it.
        sc->TakeRequest();
        const TexturePtr& target = sc->targetTexture;
        if (!target || target->width() <= 0 || target->height() <= 0) continue;
        SnapshotDraw& s = out.snapshots.emplace_back();
        s.target = target;
        s.background = sc->backgroundColor;
        const Transform& t = sc->transform();
        const float aspect = static_cast<float>(target->width()) / static_cast<float>(target->height());
        // Near, far and angle are forced into a range where the perspective matrix is finite: near
        // 0 and far 0 become 0.0001 and 0.0011.
        const float n = std::max(sc->nearClipPlane, 1e-4f);
        s.view.viewProj = Mat4::Perspective(std::clamp(sc->fieldOfView, 1e-2f, 179.0f), aspect, n,
                                            std::max(sc->farClipPlane, n + 1e-3f)) *
                          Camera::WorldToEye(t.position(), t.rotation());
        s.view.eye = t.position();
        s.view.right = t.right();
        s.view.up = t.up();
        s.firstMesh = static_cast<uint32_t>(out.snapshotMeshes.size());
        for (const Ref<BaseRenderer>& ref : sc->subjects) {
            const BaseRenderer* r = ref.get();
            if (!r) continue;
            // Stays null for other renderer types and for a MeshRenderer without a filter. Such
            // subjects add no record, nor do those whose mesh pointer is empty.
            const MeshPtr* mesh = nullptr;
            if (const auto* mr = ComponentCast<MeshRenderer>(r)) {
                if (const MeshFilter* f = mr->filter()) mesh = &f->sharedMesh();
            } else if (const auto* sk = ComponentCast<SkinnedMeshRenderer>(r)) {
                mesh = &sk->sharedMesh();
            }
            if (!mesh || !*mesh) continue;
            MeshDraw& d = out.snapshotMeshes.emplace_back();
            // The record is already in the list, so ids start at 1 in each picture: with firstMesh
            // 4, the first subject makes the size 5 and gets id 1.
            d.id = out.snapshotMeshes.size() - s.firstMesh;
            d.sharedMesh = mesh;
            d.mesh = mesh->get();
            d.meshVersion = d.mesh->version();
            const std::vector<MaterialPtr>& mats = r->sharedMaterials();
            d.materials = mats.data();
            d.materialCount = static_cast<uint32_t>(mats.size());
            d.worldVersion = r->transform().worldVersion();
            d.world = r->worldMatrix();
        }
        s.meshCount = static_cast<uint32_t>(out.snapshotMeshes.size()) - s.firstMesh;
    }
}

}  // namespace

void RenderFrame::Clear() {
    meshes.clear();
    cameras.clear();
    reflections.clear();
    snapshots.clear();
    snapshotMeshes.clear();
    effects.clear();
    particles.clear();
    // The light has to be reset here, since AddLight leaves direction and colour alone when it
    // finds no directional light.
    light = SceneLight{};
    mirrors = true;
    sceneScale = 1.0f;
    ui.Clear();
}

void FrameBuilder::Build(Engine& engine, const FrameSettings& settings, const std::function<void(DrawList2D&)>& buildUi,
                         RenderFrame& out) {
    out.Clear();
    out.mirrors = settings.mirrors;
    out.sceneScale = std::clamp(settings.sceneScale, 0.25f, 1.0f);
    if (RenderWorld* world = RenderWorld::Find(engine)) {
        AddLight(*world, out.light);

        // A renderer on an object with a mirror is that mirror's surface.
        mirrorObjects_.clear();
        for (const MirrorScript* m : world->mirrors()) mirrorObjects_.push_back(&m->gameObject());
        // The look-up below is a binary search by address, so the list must be sorted before the
        // renderer loop starts.
        std::sort(mirrorObjects_.begin(), mirrorObjects_.end());
        mirrorRenderers_.clear();
        out.meshes.reserve(world->renderers().size());
        for (const BaseRenderer* r : world->renderers()) {
            // A renderer without a mesh still gets a record, with mesh version 0, so record i
            // always belongs to renderer i.
            MeshDraw& d = out.meshes.emplace_back();
            d.id = r->drawId();
            if (const auto* mr = ComponentCast<MeshRenderer>(r)) {
                if (const MeshFilter* f = mr->filter()) {
                    d.sharedMesh = &f->sharedMesh();
                    d.mesh = f->sharedMesh().get();
                }
            } else {
                // Other renderer types hand over their mesh through drawMesh(); sharedMesh is set
                // only for a MeshRenderer with a filter.
                d.mesh = r->drawMesh();
                d.flags |= MeshDraw::kOwnBuffers;
            }
            const GameObject& obj = r->gameObject();
            if (!mirrorObjects_.empty() &&
                std::binary_search(mirrorObjects_.begin(), mirrorObjects_.end(), static_cast<const void*>(&obj))) {
                d.flags |= MeshDraw::kOwnBuffers | MeshDraw::kMirror;
                // The record is kept as an index, which stays valid wherever the list's storage
                // lies.
                mirrorRenderers_.push_back({r, static_cast<uint32_t>(out.meshes.size() - 1)});
            }
            d.meshVersion = d.mesh ? d.mesh->version() : 0;
            const std::vector<MaterialPtr>& mats = r->sharedMaterials();
            // Only the address of the renderer's material array is stored, so that list must not
            // be resized while the frame is in use.
            d.materials = mats.data();
            d.materialCount = static_cast<uint32_t>(mats.size());
            d.layer = obj.layer();
            d.worldVersion = r->transform().worldVersion();
            d.world = r->worldMatrix();
        }

        // By depth, equal depths in enabling order. Cameras are few; an
        // insertion sort keeps the order without the buffer a stable sort takes.
        cameras_.assign(world->cameras().begin(), world->cameras().end());
        // The strict comparison stops at equal depths: 1, 0, 1 becomes 0, 1, 1 with the first 1
        // still ahead of the second.
        for (size_t i = 1; i < cameras_.size(); ++i)
            for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
                std::swap(cameras_[j], cameras_[j - 1]);
        for (const Camera* cam : cameras_) {
            CameraDraw& c = out.cameras.emplace_back();
            c.view.camera = cam;
            Rect px = cam->pixelRect();
            c.x = static_cast<int>(std::lround(px.x));
            c.y = static_cast<int>(std::lround(px.y));
            // Cuts the viewport at the frame's right edge: in a frame 800 wide, x = 600 with width
            // 400 leaves 200.
            c.width = std::min(static_cast<int>(std::lround(px.width)), settings.width - c.x);
            c.height = std::min(static_cast<int>(std::lround(px.height)), settings.height - c.y);
            // A viewport with no pixels keeps its place in the camera list at size zero, but its
            // matrices and reflections are skipped.
            if (c.width <= 0 || c.height <= 0) {
                c.width = c.height = 0;
                continue;
            }
            ViewDraw& v = c.view;
            v.viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
            v.eye = cam->transform().position();
            v.right = cam->transform().right();
            v.up = cam->transform().up();
            v.mask = cam->cullingMask;
            switch (cam->clearFlags) {
                case CameraClearFlags::SolidColor:
                    c.clear = CameraDraw::Clear::ColorAndDepth;
                    break;
                case CameraClearFlags::Depth:
                    c.clear = CameraDraw::Clear::Depth;
                    break;
                case CameraClearFlags::Nothing:
                    c.clear = CameraDraw::Clear::Nothing;
                    break;
            }
            c.background = cam->backgroundColor;
            // Each camera's reflections form one run: if the first camera sees two mirrors and the
            // second sees one, the runs are 0 with count 2 and 2 with count 1.
            c.firstReflection = static_cast<uint32_t>(out.reflections.size());
            if (settings.mirrors && !mirrorRenderers_.empty()) {
                // A mirror out of the picture needs no reflection drawn.
                const Frustum seen = Frustum::FromViewProj(v.viewProj);
                for (const MirrorRenderer& m : mirrorRenderers_) {
                    const MeshDraw& record = out.meshes[m.record];
                    // Masking the layer with 31 keeps the shift within 32 bits, as a larger shift
                    // is undefined. The cheap mask test runs before the box is transformed.
                    if (record.mesh && (cam->cullingMask & (1u << (record.layer & 31))) &&
                        seen.Intersects(WorldBounds(record.mesh->bounds(), record.world)))
                        AddReflection(*m.renderer, record, *cam, v, settings.mirrorScale, out);
                }
            }
            c.reflectionCount = static_cast<uint32_t>(out.reflections.size()) - c.firstReflection;
        }

        if (settings.particles) AddParticles(*world, out);
        if (!world->snapshotCameras().empty()) AddSnapshots(*world, out);
    }
    if (buildUi) buildUi(out.ui);
}

}  // namespace engine
