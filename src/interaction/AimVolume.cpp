/*
 * Tests pointer rays against oriented boxes held in one shared list, which Awake fills and
 * OnDestroy trims. Widen takes the hit found so far, asks Enter for the distance to each eligible
 * box and, if one is nearer, rewrites the hit to that object's collider. The list holds raw
 * pointers, so a box must leave it before its memory goes.
 */
#include "src/interaction/AimVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "src/common/Tags.h"

namespace salon {

namespace {

// The scene's aim boxes; each leaves as it is destroyed, with its scene or
// on its own.
std::vector<AimVolume*>& Boxes() {
    static std::vector<AimVolume*> boxes;
    return boxes;
}

}  // namespace

void AimVolume::Awake() { Boxes().push_back(this); }

void AimVolume::OnDestroy() {
    auto& boxes = Boxes();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
}

float AimVolume::Enter(const engine::Ray& ray) const {
    const engine::Transform& t = transform();
    // In the object's own space the ray's parameter still counts world units
    // along the (unit) direction.
    const engine::Vec3 o = t.InverseTransformPoint(ray.origin);
    const engine::Vec3 d = t.InverseTransformPoint(ray.origin + ray.direction.normalized()) - o;
    const engine::Vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    // Starting at 0 makes a ray from inside return 0 and rejects a box behind the origin, whose
    // far ends up negative. Unscaled, with z from -0.13 to 0.13, a ray from z = -1 along +z enters
    // at 0.87.
    float near = 0.0f, far = std::numeric_limits<float>::max();
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, los[3] = {lo.x, lo.y, lo.z},
                his[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k) {
        // Parallel to this pair of faces, the ray never crosses them, so only its origin decides
        // and the division is avoided.
        if (std::fabs(ds[k]) < 1e-9f) {
            if (os[k] < los[k] || os[k] > his[k]) return -1.0f;
            continue;
        }
        float a = (los[k] - os[k]) / ds[k], b = (his[k] - os[k]) / ds[k];
        if (a > b) std::swap(a, b);
        near = std::max(near, a);
        far = std::min(far, b);
        if (near > far) return -1.0f;
    }
    return near;
}

bool AimVolume::Widen(const engine::Ray& ray, float maxDistance, uint32_t layerMask, engine::RaycastHit& hit) {
    const float limit = hit.collider ? std::min(hit.distance, maxDistance) : maxDistance;
    float best = limit;
    AimVolume* chosen = nullptr;
    engine::Collider* own = nullptr;
    for (AimVolume* box : Boxes()) {
        engine::GameObject& obj = box->gameObject();
        if (!box->isActiveAndEnabled() || !obj.CompareTag(Tags::Pickable)) continue;
        if (!(layerMask & (1u << obj.layer()))) continue;
        engine::Collider* c = obj.GetComponent<engine::Collider>();
        if (!c || !c->enabled()) continue;
        // Aimed at the pickable already: nothing to widen.
        if (hit.collider.get() == c) return false;
        const float at = box->Enter(ray);
        // The strict comparison leaves a tie with the existing hit, or with an earlier box, as it
        // was.
        if (at < 0.0f || at >= best) continue;
        best = at;
        chosen = box;
        own = c;
    }
    if (!chosen) return false;
    // Written only after the loop, so a false return leaves the caller's hit untouched.
    hit = {};
    hit.collider = own;
    hit.transform = &chosen->transform();
    hit.distance = best;
    hit.point = ray.origin + ray.direction.normalized() * best;
    hit.normal = -ray.direction.normalized();
    return true;
}

}  // namespace salon
