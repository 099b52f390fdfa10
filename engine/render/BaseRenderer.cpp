/*
 * Keeps a renderer's materials and its place in the render world's list. The materials and owned_
 * vectors run in parallel: an unowned slot may be shared with other renderers and is cloned on the
 * first access through material() or materials(). Each change raises materialsVersion_, which
 * tells users of cached draw data to rebuild it.
 */
#include "engine/render/BaseRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// Still being listed here means no removal came first; the engine may already be gone, hence the
// check.
BaseRenderer::~BaseRenderer() {
    if (worldSlot >= 0 && Engine::exists())
        if (auto* w = RenderWorld::Find(Engine::current())) w->Remove(*this);
}

void BaseRenderer::OnEnable() {
    RenderWorld* w = RenderWorld::Of(gameObject().engine());
    if (!w) return;
    // Taken once and kept, so disabling and enabling again does not change the identity.
    if (drawId_ == 0) drawId_ = w->NextDrawId();
    w->Add(*this);
}

void BaseRenderer::OnDisable() {
    if (auto* w = RenderWorld::Find(gameObject().engine())) w->Remove(*this);
}

void BaseRenderer::SetSharedMaterial(MaterialPtr m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        owned_[0] = false;
    }
    ++materialsVersion_;
}

void BaseRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
    ++materialsVersion_;
}

MaterialPtr BaseRenderer::material() {
    if (materials_.empty() || !materials_[0]) {
        Log::Warning("renderer on '" + gameObject().name() + "' has no material to copy");
        return nullptr;
    }
    if (!owned_[0]) {
        materials_[0] = materials_[0]->Clone();
        materials_[0]->name += " (Instance)";
        owned_[0] = true;
        ++materialsVersion_;
    }
    return materials_[0];
}

std::vector<MaterialPtr> BaseRenderer::materials() {
    // Empty slots stay null, and slots already owned are not cloned again.
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i] && !owned_[i]) {
            materials_[i] = materials_[i]->Clone();
            materials_[i]->name += " (Instance)";
            owned_[i] = true;
            ++materialsVersion_;
        }
    return materials_;
}

void BaseRenderer::SetMaterial(MaterialPtr m) {
    SetSharedMaterial(std::move(m));
    // SetSharedMaterial has made sure slot 0 exists and marked it shared, so the ownership mark
    // must come after it.
    owned_[0] = true;
}

const Mat4& BaseRenderer::worldMatrix() const {
    const Transform& t = transform();
    if (worldVersion_ != t.worldVersion()) {
        world_ = t.localToWorldMatrix();
        worldVersion_ = t.worldVersion();
    }
    return world_;
}

Bounds BaseRenderer::bounds() const {
    const Mesh* mesh = drawMesh();
    return WorldBounds(mesh ? mesh->bounds() : Bounds{}, transform().localToWorldMatrix());
}

}  // namespace engine
