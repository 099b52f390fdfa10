/*
 * Turns a world-space cut into a local-space one, has SliceMesh compute both halves, then hands
 * them out: the lower half replaces the filter's mesh and the upper one goes to a new object under
 * the same parent. The scene is not touched until the slice has hit, so a miss leaves the object
 * as it was. The material list is padded first, because both pieces receive the same one.
 */
#include "engine/render/ObjectSlicer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshSlicer.h"

namespace engine {

std::pair<GameObject*, GameObject*> SliceObject(GameObject& obj, const Vec3& worldPoint, const Vec3& worldNormal,
                                                std::shared_ptr<Material> capMaterial) {
    MeshFilter* filter = obj.GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) {
        Log::Warning("cannot slice '" + obj.name() + "': it has no mesh");
        return {nullptr, nullptr};
    }
    const Mesh& mesh = *filter->sharedMesh();
    MeshRenderer* renderer = obj.GetComponent<MeshRenderer>();
    std::vector<MaterialPtr> materials = renderer ? renderer->sharedMaterials() : std::vector<MaterialPtr>{};

    // The plane in the mesh's own space. Normals map by the transpose of the
    // local-to-world matrix so a non-uniform scale keeps the plane right.
    const Transform& t = obj.transform();
    Mat4 m = t.localToWorldMatrix();
    Vec3 localPoint = t.InverseTransformPoint(worldPoint);
    // With a scale of (2, 1, 1), the world normal (1, 1, 0) becomes (2, 1, 0); mapping it like a
    // direction would give (0.5, 1, 0) and tilt the cut. The result need not be unit length, which
    // SliceMesh accepts.
    Vec3 localNormal{m.at(0, 0) * worldNormal.x + m.at(1, 0) * worldNormal.y + m.at(2, 0) * worldNormal.z,
                     m.at(0, 1) * worldNormal.x + m.at(1, 1) * worldNormal.y + m.at(2, 1) * worldNormal.z,
                     m.at(0, 2) * worldNormal.x + m.at(1, 2) * worldNormal.y + m.at(2, 2) * worldNormal.z};

    // Caps go into the sub-mesh already drawn with the cap material (a piece
    // cut before), else into a new one after the existing sub-meshes.
    int capSubMesh = -1;
    if (capMaterial) {
        capSubMesh = mesh.subMeshCount();
        for (size_t i = 0; i < materials.size(); ++i)
            if (materials[i] == capMaterial) {
                capSubMesh = static_cast<int>(i);
                break;
            }
    }

    SliceResult result = SliceMesh(mesh, localPoint, localNormal, capSubMesh);
    if (!result.hit) return {nullptr, nullptr};

    if (capMaterial) {
        int subMeshes = std::max(result.lower.subMeshCount(), result.upper.subMeshCount());
        // Pads the list up to the cap's sub-mesh. With two sub-meshes, materials {A} and cap
        // material C, capSubMesh is 2 and the list grows to {A, A, C}. Cutting a piece again finds
        // C at index 2 and adds nothing.
        while (static_cast<int>(materials.size()) < subMeshes)
            materials.push_back(static_cast<int>(materials.size()) == capSubMesh
                                    ? capMaterial
                                    : (materials.empty() ? capMaterial : materials.back()));
    }

    std::string meshName = mesh.name;
    auto lower = std::make_shared<Mesh>(std::move(result.lower));
    auto upper = std::make_shared<Mesh>(std::move(result.upper));
    lower->name = meshName;
    upper->name = meshName;
    lower->MarkChanged();
    upper->MarkChanged();
    // This may release the old mesh, so `mesh` must not be read from here on.
    filter->SetMesh(lower);
    if (renderer) renderer->SetSharedMaterials(materials);

    Engine& engine = obj.engine();
    GameObject* piece = engine.CreateObject(obj.name(), t.parent());
    Transform& pt = piece->transform();
    // The same local transform under the same parent lays the upper half exactly where it was
    // before the cut.
    pt.SetLocalPosition(t.localPosition());
    pt.SetLocalRotation(t.localRotation());
    pt.SetLocalScale(t.localScale());
    piece->SetLayer(obj.layer());
    piece->SetTag(obj.tag());
    piece->AddComponent<MeshFilter>()->SetMesh(upper);
    MeshRenderer* pr = piece->AddComponent<MeshRenderer>();
    pr->SetSharedMaterials(materials);
    if (renderer && !renderer->enabled()) pr->SetEnabled(false);
    return {&obj, piece};
}

}  // namespace engine
