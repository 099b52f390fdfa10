/*
 * Swaps the shared mesh for a private copy the first time it is asked for.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

MeshPtr MeshFilter::mesh() {
    if (!sharedMesh_) return nullptr;
    if (!owned_) {
        sharedMesh_ = std::make_shared<Mesh>(*sharedMesh_);
        // The copy starts with the source's version number, so the bump tells them apart.
        sharedMesh_->MarkChanged();
        owned_ = true;
    }
    return sharedMesh_;
}

}  // namespace engine
