/*
 * Shares ownership of a mesh and describes it, with its convex flag, as a ColliderShape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/render/Mesh.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    // Setting the same mesh again still reaches ShapeChanged, unlike an unchanged convex flag.
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    ShapeChanged();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = mesh_;
    s.convex = convex_;
    return s;
}

}  // namespace engine
