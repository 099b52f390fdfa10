/*
 * Looks up a material's named properties and its render queue. "_Color" and "_MainTex" lead to
 * public fields; other names sit in short lists where setting an existing name overwrites it, so a
 * name occurs once. Both setters here raise version_ even when the value stays the same.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {

int Material::renderQueue() const {
    if (renderQueue_ >= 0) return renderQueue_;
    // Strands are cut out rather than blended, so they share the opaque queue with Unlit and Lit.
    return shading == ShadingKind::Transparent ? kQueueTransparent : kQueueOpaque;
}

void Material::SetColor(std::string_view property, const Color& c) {
    ++version_;
    if (property == "_Color") {
        color = c;
        return;
    }
    for (auto& [name, value] : colors_)
        if (name == property) {
            value = c;
            return;
        }
    colors_.emplace_back(std::string(property), c);
}

bool Material::HasColor(std::string_view property) const {
    if (property == "_Color") return true;
    for (const auto& entry : colors_)
        if (entry.first == property) return true;
    return false;
}

Color Material::GetColor(std::string_view property) const {
    if (property == "_Color") return color;
    for (const auto& [name, value] : colors_)
        if (name == property) return value;
    Log::WarningOnce("material '" + name + "' has no colour property '" + std::string(property) + "'");
    return Color::black();
}

void Material::SetTextureOffset(std::string_view property, const Vec2& offset) {
    ++version_;
    if (property == "_MainTex") {
        mainTextureOffset = offset;
        return;
    }
    for (auto& [name, value] : offsets_)
        if (name == property) {
            value = offset;
            return;
        }
    offsets_.emplace_back(std::string(property), offset);
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
    if (property == "_MainTex") return mainTextureOffset;
    for (const auto& [name, value] : offsets_)
        if (name == property) return value;
    // An unset offset reads as zero without the warning that GetColor gives, since zero means no
    // shift.
    return {0, 0};
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    // The copy owns its named lists but shares the main texture. Its count starts over, so
    // versions compare only within one material.
    copy->version_ = 0;
    return copy;
}

}  // namespace engine
