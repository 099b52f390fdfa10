/*
 * Finds the mesh to draw through a cached filter lookup, repeated only while the cached reference
 * is empty.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

MeshFilter* MeshRenderer::filter() const {
    if (MeshFilter* f = filter_.get()) return f;
    filter_ = gameObject().GetComponent<MeshFilter>();
    return filter_.get();
}

const Mesh* MeshRenderer::drawMesh() const {
    MeshFilter* f = filter();
    // Reads the shared mesh, as mesh() would make a private copy just for drawing.
    return f ? f->sharedMesh().get() : nullptr;
}

}  // namespace engine
