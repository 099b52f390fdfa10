#pragma once
// Keeps a screen element clear of the ad banners while they show: the
// elements along the top of a screen move down together by the top strip's
// height, and a card
// (a modal panel) shrinks and moves into what the strip and the rectangle
// in the bottom-right corner leave free. Without banners it stays where it
// was built.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace salon {

class BannerClearance : public engine::Component {
public:
    enum class Keep { BelowTopBanner, BesideBanners };
    Keep keep = Keep::BelowTopBanner;
    // Pixels kept between the element and a banner.
    float margin = 6.0f;

    // Puts the element where the banners showing now leave room for it.
    void Apply();

    void Awake() override;
    void LateUpdate() override { Apply(); }

private:
    engine::Vec2 basePosition_{};
    engine::Vec3 baseScale_{1, 1, 1};
    bool moved_ = false;
};

}  // namespace salon
