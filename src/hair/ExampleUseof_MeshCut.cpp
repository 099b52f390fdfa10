#include "src/hair/ExampleUseof_MeshCut.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ObjectSlicer.h"
#include "src/frontend/Global.h"
#include "src/hair/CheckHairTris.h"
#include "src/hair/Clipping.h"
#include "src/hair/HairEffects.h"

namespace salon {

namespace {

size_t TriangleCount(const engine::GameObject& obj) {
    auto* f = obj.GetComponent<engine::MeshFilter>();
    return f && f->sharedMesh() ? f->sharedMesh()->triangleCount() : 0;
}

// Thinnest box side: a flat strip would otherwise give a box with no depth,
// which a moving blade can pass without touching.
constexpr float kMinTriggerThickness = 0.004f;

}  // namespace

void ExampleUseof_MeshCut::FitTriggerToMesh(engine::GameObject& piece) {
    auto* f = piece.GetComponent<engine::MeshFilter>();
    if (!f || !f->sharedMesh() || f->sharedMesh()->vertices.empty()) return;
    // A mesh trigger takes the kept mesh itself.
    if (auto* mc = piece.GetComponent<engine::MeshCollider>()) {
        mc->SetSharedMesh(f->sharedMesh());
        return;
    }
    auto* box = piece.GetComponent<engine::BoxCollider>();
    if (!box) return;
    engine::Bounds b = f->sharedMesh()->bounds();
    engine::Vec3 size =
        engine::Vec3::Max(b.size(), engine::Vec3{kMinTriggerThickness, kMinTriggerThickness, kMinTriggerThickness});
    box->SetCenter(b.center);
    box->SetSize(size);
}

void ExampleUseof_MeshCut::OnTriggerEnter(engine::Collider& other) {
    if (!Global::cut) return;
    engine::GameObject& piece = other.gameObject();
    if (HasTag(tagsToDetect, piece)) {
        const engine::Vec3 anchor = transform().position();
        engine::Vec3 normal = transform().right();
        // The slicer hands back the side the normal points to as the piece
        // that falls away. Pieces grow from their pivot at the scalp, so the
        // normal is turned to point away from the pivot: the tips fall, the
        // roots stay, and cutting always lowers what is left on the head.
        if (engine::Vec3::Dot(normal, piece.transform().position() - anchor) > 0.0f) normal = -normal;

        const size_t before = TriangleCount(piece);
        auto [kept, detached] = engine::SliceObject(piece, anchor, normal, capMaterial);
        if (kept && detached) {
            // The tip falls through the world, no longer carried by the head
            // it was cut from, and lies where it lands for a while.
            Clipping::Release(*detached);
            cut = true;
            FitTriggerToMesh(*kept);
            if (engine::Trace::active())
                engine::Trace::Emit("slice", engine::JsonObject()
                                                 .Str("piece", kept->name())
                                                 .Int("before", static_cast<long long>(before))
                                                 .Int("after", static_cast<long long>(TriangleCount(*kept))));
            if (auto* check = kept->GetComponent<CheckHairTris>()) check->CheckTris();
        }
    }
    if (cut && generateParticles) PlaceFallingHair(transform().position() + offsetPosition);
    engine::Time::SetFixedDeltaTime(0.02f);
    cut = false;
}

}  // namespace salon
