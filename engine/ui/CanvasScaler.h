#pragma once
// Sets the scale factor of the canvas beside it: a constant, or one that
// follows the screen size against a reference resolution, blending between
// matching the width (0) and the height (1) in log space.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    Vec2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0.0f;

    float ComputeScaleFactor(int screenWidth, int screenHeight) const;

private:
    // The last answer and what it was worked out from: the layout asks
    // many times a frame, and the settings rarely change.
    struct Asked {
        int w = -1, h = -1;
        ScaleMode mode{};
        float scale = 0, match = 0;
        Vec2 reference{};
        float answer = 1;
    };
    mutable Asked last_;
};

}  // namespace engine
