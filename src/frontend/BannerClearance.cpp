#include "src/frontend/BannerClearance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenPosition.h"
#include "src/common/AdService.h"

namespace salon {

namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.width > 0 && b.width > 0 && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

}  // namespace

void BannerClearance::OnEnable() { Apply(); }

void BannerClearance::Awake() {
    if (auto* rt = gameObject().GetComponent<engine::RectTransform>()) basePosition_ = rt->anchoredPosition;
    baseScale_ = gameObject().transform().localScale();
}

void BannerClearance::Apply() {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return;
    AdService* ads = AdService::Current();
    const engine::Rect top = ads ? ads->TopBannerArea() : engine::Rect{};
    if (keep == Keep::BelowTopBanner) {
        MakeRoomBelow(*rt, top.height);
        return;
    }
    const engine::Rect corner = ads ? ads->RectBannerArea() : engine::Rect{};
    if (moved_) {
        rt->anchoredPosition = basePosition_;
        if (gameObject().transform().localScale() != baseScale_) gameObject().transform().SetLocalScale(baseScale_);
        moved_ = false;
    }
    if (top.width <= 0 && corner.width <= 0) return;
    const engine::UIFrame frame = rt->frame();
    const float unit = std::max(frame.canvasScale, 1e-4f);  // pixels per canvas unit
    engine::Rect r = engine::RectTransform::ScreenRectOf(frame);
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

void BannerClearance::MakeRoomBelow(engine::RectTransform& rt, float strip) {
    // No strip and nothing moved for one: nothing to lay out.
    if (strip <= 0 && offset_ == 0) return;
    auto* slide = gameObject().GetComponent<engine::TweenPosition>();
    // The strip takes room from the top and the middle of the screen: what
    // is anchored from the middle up goes down by all of it, together, so
    // the elements keep their order; toward the bottom less and less, and
    // the bottom row stays. A sliding element has its whole way moved.
    float height = 0.5f * (rt.anchorMin.y + rt.anchorMax.y);
    // Placed high from a low anchor (a hint above the bottom row), it goes
    // by where it is, which takes its whole frame; anchored from the middle
    // up it goes by all of the strip whatever its place.
    const bool byPlace = strip > 0 && !slide && height < 0.5f;
    const engine::UIFrame frame = byPlace ? rt.frame() : engine::UIFrame{};
    const float unit =
        std::max(byPlace ? frame.canvasScale : engine::RectTransform::CanvasScaleOf(gameObject()), 1e-4f);
    if (byPlace) {
        const engine::Rect r = engine::RectTransform::ScreenRectOf(frame);
        const float sh = std::max(static_cast<float>(engine::Screen::height()), 1.0f);
        height = std::max(height, (r.y + r.height * 0.5f - offset_ * unit) / sh);
    }
    const float want = strip > 0 ? -std::clamp(2.0f * height, 0.0f, 1.0f) * strip / unit : 0.0f;
    const float delta = want - offset_;
    if (std::abs(delta) < 1e-3f) return;
    offset_ = want;
    rt.anchoredPosition.y += delta;
    if (slide) {
        slide->from.y += delta;
        slide->to.y += delta;
    }
}

}  // namespace salon
