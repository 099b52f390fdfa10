#pragma once
// Holds the mesh a MeshRenderer on the same object draws.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
public:
    // The mesh as assigned, possibly shared with other objects.
    const MeshPtr& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(MeshPtr mesh) {
        sharedMesh_ = std::move(mesh);
        owned_ = false;
    }
    // This object's own copy of the mesh, made on first access, so editing it
    // leaves other objects alone. Null when there is no mesh.
    MeshPtr mesh();
    // Gives this object `mesh` as its own (no copy is made).
    void SetMesh(MeshPtr mesh) {
        sharedMesh_ = std::move(mesh);
        owned_ = true;
    }

private:
    MeshPtr sharedMesh_;
    bool owned_ = false;
};

}  // namespace engine
