/*
 * Keeps one list per kind of drawable part, while each listed item stores its own index in
 * worldSlot, with -1 meaning not listed. Adding appends; removal swaps the last item into the gap
 * or, for cameras and lights, closes the gap in order. The slot tests turn a repeated Add or
 * Remove into a no-op. The lists hold plain pointers, so an item has to leave before it is
 * destroyed.
 */
#include "engine/render/RenderWorld.h"

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/render/BaseRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MirrorScript.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SnapshotCamera.h"

namespace engine {
namespace {

template <class T>
void AddTo(std::vector<T*>& list, T& item) {
    if (item.worldSlot >= 0) return;
    item.worldSlot = static_cast<int32_t>(list.size());
    list.push_back(&item);
}

// Constant-time removal that gives up order: taking B out of [A, B, C, D] moves D into slot 1 and
// leaves [A, D, C].
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
    int32_t slot = item.worldSlot;
    if (slot < 0) return;
    if (!ENGINE_CHECK(slot < static_cast<int32_t>(list.size()) && list[slot] == &item,
                      "a part's place in the render world is out of step")) {
        item.worldSlot = -1;
        return;
    }
    list[slot] = list.back();
    list[slot]->worldSlot = slot;
    list.pop_back();
    // Must come last: when the item is itself at the back, the swap has just written its old slot
    // into it again.
    item.worldSlot = -1;
}

// Cameras keep their enabling order: "the first enabled main camera" is
// decided by it.
template <class T>
void RemoveOrdered(std::vector<T*>& list, T& item) {
    if (item.worldSlot < 0) return;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == &item) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    // Items behind the gap have moved down by one, so their stored slots are renumbered to match.
    for (size_t i = 0; i < list.size(); ++i) list[i]->worldSlot = static_cast<int32_t>(i);
    item.worldSlot = -1;
}

}  // namespace

bool RenderWorld::CameraWithin(const Vec3& point, float distance) const {
    if (!drawsFrames_) return false;
    // Compares squares to spare a root per camera: for a distance of 5 the limit is 25, and a
    // camera exactly 5 away counts.
    const float limit = distance * distance;
    for (const Camera* c : cameras_)
        if ((c->transform().position() - point).sqrMagnitude() <= limit) return true;
    return false;
}

void RenderWorld::Add(BaseRenderer& r) { AddTo(renderers_, r); }
void RenderWorld::Remove(BaseRenderer& r) { RemoveFrom(renderers_, r); }
void RenderWorld::Add(Camera& c) { AddTo(cameras_, c); }
void RenderWorld::Remove(Camera& c) { RemoveOrdered(cameras_, c); }
void RenderWorld::Add(Light& l) { AddTo(lights_, l); }
void RenderWorld::Remove(Light& l) { RemoveOrdered(lights_, l); }
void RenderWorld::Add(ParticleSystem& p) { AddTo(particles_, p); }
void RenderWorld::Remove(ParticleSystem& p) { RemoveFrom(particles_, p); }
void RenderWorld::Add(MirrorScript& m) { AddTo(mirrors_, m); }
void RenderWorld::Remove(MirrorScript& m) { RemoveFrom(mirrors_, m); }
void RenderWorld::Add(SnapshotCamera& s) { AddTo(snapshots_, s); }
void RenderWorld::Remove(SnapshotCamera& s) { RemoveFrom(snapshots_, s); }

void RenderWorld::Shutdown() {
    // Slots are reset while the pointers are still listed, so a component disabled or destroyed
    // later finds -1 and its Remove returns at once.
    for (auto* r : renderers_) r->worldSlot = -1;
    for (auto* c : cameras_) c->worldSlot = -1;
    for (auto* l : lights_) l->worldSlot = -1;
    for (auto* p : particles_) p->worldSlot = -1;
    for (auto* m : mirrors_) m->worldSlot = -1;
    for (auto* s : snapshots_) s->worldSlot = -1;
    renderers_.clear();
    cameras_.clear();
    lights_.clear();
    particles_.clear();
    mirrors_.clear();
    snapshots_.clear();
}

}  // namespace engine
