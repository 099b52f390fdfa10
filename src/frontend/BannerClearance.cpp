#include "src/frontend/BannerClearance.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "src/common/AdService.h"

namespace salon {

namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.width > 0 && b.width > 0 && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

}  // namespace

void BannerClearance::Awake() {
    if (auto* rt = gameObject().GetComponent<engine::RectTransform>()) basePosition_ = rt->anchoredPosition;
    baseScale_ = gameObject().transform().localScale();
}

void BannerClearance::Apply() {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return;
    AdService* ads = AdService::Current();
    const engine::Rect top = ads ? ads->TopBannerArea() : engine::Rect{};
    const engine::Rect corner = ads && keep == Keep::BesideBanners ? ads->RectBannerArea() : engine::Rect{};
    if (moved_) {
        rt->anchoredPosition = basePosition_;
        if (gameObject().transform().localScale() != baseScale_) gameObject().transform().SetLocalScale(baseScale_);
        moved_ = false;
    }
    if (top.width <= 0 && corner.width <= 0) return;
    const float unit = std::max(rt->frame().canvasScale, 1e-4f);  // pixels per canvas unit
    if (keep == Keep::BelowTopBanner) {
        // The whole band along the top moves down as one, so its elements
        // keep their places beside and under each other.
        if (top.height <= 0) return;
        moved_ = true;
        rt->anchoredPosition.y -= top.height / unit;
        return;
    }
    engine::Rect r = rt->screenRect();
    if (!Overlap(r, top) && !Overlap(r, corner)) return;
    moved_ = true;
    // What the banners leave: below the strip, left of the rectangle.
    const float sw = static_cast<float>(engine::Screen::width()), sh = static_cast<float>(engine::Screen::height());
    const float freeTop = top.width > 0 ? top.y - margin : sh;
    const float freeRight = corner.width > 0 ? corner.x - margin : sw;
    const float freeW = std::max(freeRight - margin, 1.0f), freeH = std::max(freeTop - margin, 1.0f);
    const float k = std::min({1.0f, freeW / std::max(r.width, 1.0f), freeH / std::max(r.height, 1.0f)});
    gameObject().transform().SetLocalScale(baseScale_ * k);
    r = rt->screenRect();
    // Centred in the free part, as it was centred on the screen.
    const float cx = std::clamp(r.x + r.width * 0.5f, margin + r.width * 0.5f, freeRight - r.width * 0.5f);
    const float cy = std::clamp(r.y + r.height * 0.5f, margin + r.height * 0.5f, freeTop - r.height * 0.5f);
    const float dx = cx - (r.x + r.width * 0.5f), dy = cy - (r.y + r.height * 0.5f);
    rt->anchoredPosition.x += dx / unit;
    rt->anchoredPosition.y += dy / unit;
}

}  // namespace salon
