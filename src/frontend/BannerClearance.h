#pragma once
// Keeps a screen element clear of the ad banners while they show: the
// screen's elements make room for the top strip as if the screen were that
// much shorter (those along the top go down by its height, those at the
// middle by half of it), and a card
// (a modal panel) shrinks and moves into what the strip and the rectangle
// in the bottom-right corner leave free. Without banners it stays where it
// was built.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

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
    void OnEnable() override;
    void LateUpdate() override { Apply(); }

private:
    void MakeRoomBelow(engine::RectTransform& rt, float strip);

    float offset_ = 0;  // canvas units moved down for the strip now
    engine::Vec2 basePosition_{};
    engine::Vec3 baseScale_{1, 1, 1};
    bool moved_ = false;
};

}  // namespace salon
