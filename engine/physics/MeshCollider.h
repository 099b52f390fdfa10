#pragma once

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

// A mesh as a collider: its convex hull when convex, otherwise its triangles
// (front faces only for ray casts). Triangle meshes cannot move with a
// dynamic body; there they are treated as convex. Changes to the mesh (its
// version) are picked up at the next physics step.
class MeshCollider final : public Collider {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    ColliderShape shape() const override;

private:
    std::shared_ptr<Mesh> mesh_;
    bool convex_ = false;
};

}  // namespace engine
