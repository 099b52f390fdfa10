#pragma once
// A light source. The renderer lights lit materials with the brightest
// enabled directional light plus the render world's ambient colour; point
// lights are kept for content but add nothing yet.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType : uint8_t { Directional, Point };

class Light final : public Component {
public:
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;  // point lights

    // The direction light travels (the object's forward axis).
    Vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;

    int32_t worldSlot = -1;
};

}  // namespace engine
