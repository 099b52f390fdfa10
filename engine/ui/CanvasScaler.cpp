#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(int w, int h) const {
    if (w == last_.w && h == last_.h && uiScaleMode == last_.mode && scaleFactor == last_.scale &&
        matchWidthOrHeight == last_.match && referenceResolution.x == last_.reference.x &&
        referenceResolution.y == last_.reference.y)
        return last_.answer;
    float s = 1.0f;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        s = scaleFactor;
    } else if (referenceResolution.x > 0 && referenceResolution.y > 0 && w > 0 && h > 0) {
        // Blending the two ratios in log space keeps a screen twice as big
        // in both directions exactly twice the scale, whatever the match.
        float lw = std::log2(static_cast<float>(w) / referenceResolution.x);
        float lh = std::log2(static_cast<float>(h) / referenceResolution.y);
        s = std::exp2(LerpUnclamped(lw, lh, Clamp01(matchWidthOrHeight)));
    }
    s = (s > 1e-4f && std::isfinite(s)) ? s : 1.0f;
    last_ = {w, h, uiScaleMode, scaleFactor, matchWidthOrHeight, referenceResolution, s};
    return s;
}

}  // namespace engine
