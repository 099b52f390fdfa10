/*
 * Counts the mesh indices of a hair piece, logging them at start and switching the piece off once
 * a check finds too few.
 */
#include "src/hair/CheckHairTris.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"

namespace salon {

namespace {

engine::MeshPtr MeshOf(const engine::GameObject& obj) {
    auto* filter = obj.GetComponent<engine::MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

}  // namespace

void CheckHairTris::Start() {
    hairMesh = MeshOf(gameObject());
    const size_t count = hairMesh ? hairMesh->indexCount() : 0;
    engine::Log::Info("Hair " + gameObject().name() + " mesh count is : " + std::to_string(count));
}

void CheckHairTris::CheckTris() {
    hairMesh = MeshOf(gameObject());
    // A piece with no mesh at all has nothing left to show either.
    const size_t count = hairMesh ? hairMesh->indexCount() : 0;
    // The limit is compared with indices, three per triangle in a triangle list, so 30 means ten
    // triangles. A negative limit counts as 0, as the cast would otherwise turn it into a huge
    // number.
    if (count <= static_cast<size_t>(trisLimit > 0 ? trisLimit : 0)) {
        CancelInvoke(&CheckHairTris::CheckTris);
        gameObject().SetActive(false);
    }
}

}  // namespace salon
