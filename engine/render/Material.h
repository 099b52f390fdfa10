#pragma once
// Surface settings shared by the renderers that draw with them. Materials are
// shared by pointer: changing one changes every renderer that uses it, which
// is how a random hair colour reaches all pieces at once. A renderer's
// material() makes a private copy when only that renderer should change.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ShadingKind : uint8_t {
    Unlit,        // colour times texture, no lighting
    Lit,          // one directional light plus ambient
    Transparent,  // unlit, alpha blended, drawn back to front after opaque work
    // Lit along the surface's grain rather than its normal: hair strips,
    // whose v texture coordinate runs root to tip and whose u runs across.
    // The integer part of u numbers the strand (its fibres and highlight
    // differ from its neighbours'), the fraction is the place across it.
    // A vertex colour's alpha of 0 draws fibres with gaps and soft edges,
    // cut out without blending so nothing needs sorting; 1 draws it solid.
    Strands,
};

class Material {
public:
    // Render queue values: lower queues draw first.
    static constexpr int kQueueOpaque = 2000;
    static constexpr int kQueueTransparent = 3000;

    Material() = default;
    explicit Material(std::string name_, ShadingKind shading_ = ShadingKind::Lit, Color color_ = Color::white())
        : name(std::move(name_)), shading(shading_), color(color_) {}

    std::string name;
    ShadingKind shading = ShadingKind::Lit;
    Color color = Color::white();  // the main colour, "_Color"
    TexturePtr mainTexture;        // "_MainTex"; null draws plain colour
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    bool doubleSided = false;

    // -1 means the default for the shading kind.
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool transparent() const { return shading == ShadingKind::Transparent || renderQueue() >= kQueueTransparent; }

    // Named colour properties. "_Color" is the main colour; other names are
    // kept as given ("_TintColor" for effects). An unset name reads black
    // with a one-time warning naming the material.
    void SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;

    // Named texture offsets; "_MainTex" is the main texture's.
    void SetTextureOffset(std::string_view property, const Vec2& offset);
    Vec2 GetTextureOffset(std::string_view property) const;

    // Bumped on every change made through the setters, so cached draw state
    // knows to refresh; direct field writes are picked up by comparison.
    uint64_t version() const { return version_; }

    std::shared_ptr<Material> Clone() const;

private:
    int renderQueue_ = -1;
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, Vec2>> offsets_;
    uint64_t version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
