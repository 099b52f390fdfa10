/*
 * Keeps a list of marked targets, each with a child object carrying an image, and repositions
 * those images in every late update. Place projects the target through the camera, chooses icon or
 * edge arrow, records the result in the entry's View and then moves the object. Removal takes two
 * steps: Drop destroys the object and empties the entry, and the caller erases the emptied entries
 * once its loop is over. Targets and objects are held through references that are tested before
 * use, since either may be gone by the next update.
 */
#include "src/frontend/indicators/OffScreenIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace salon {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kArtSize = 32;

// A right-pointing filled triangle: the arrow drawn when a kind has no art.
engine::SpritePtr DrawnArrow() {
    // Built on the first call and shared by later ones, so indicators without art do not each make
    // a texture.
    static engine::SpritePtr sprite = [] {
        auto tex = std::make_shared<engine::Texture>(kArtSize, kArtSize, engine::Color::clear());
        tex->name = "indicator-arrow";
        for (int y = 0; y < kArtSize; ++y)
            for (int x = 0; x < kArtSize; ++x) {
                // Tip at the right edge's middle, base along the left edge.
                const float half = (kArtSize - 1) * 0.5f;
                // Half the triangle's height at column x. With 32 pixels, half is 15.5: column 0
                // reaches the full 15.5, and column 16 reaches 7.5, which fills rows 8 to 23.
                const float reach = half * (1.0f - static_cast<float>(x) / (kArtSize - 1));
                if (std::fabs(y - half) <= reach) tex->SetPixel(x, y, engine::Color::white());
            }
        return engine::Sprite::Create(tex, {0, 0, kArtSize, kArtSize});
    }();
    return sprite;
}

// A ring with a dot in it: the icon drawn over a target in view.
engine::SpritePtr DrawnIcon() {
    static engine::SpritePtr sprite = [] {
        auto tex = std::make_shared<engine::Texture>(kArtSize, kArtSize, engine::Color::clear());
        tex->name = "indicator-icon";
        const float c = (kArtSize - 1) * 0.5f;
        for (int y = 0; y < kArtSize; ++y)
            for (int x = 0; x < kArtSize; ++x) {
                const float r = std::hypot(x - c, y - c);
                // With c at 15.5 the ring covers radii 11.5 to 15.5 and the dot covers radii up to
                // about 5.4; the gap between them stays clear.
                if ((r <= c && r >= c - 4.0f) || r <= c * 0.35f) tex->SetPixel(x, y, engine::Color::white());
            }
        return engine::Sprite::Create(tex, {0, 0, kArtSize, kArtSize});
    }();
    return sprite;
}

std::string NameOf(const engine::Transform* t) { return t ? t->gameObject().name() : std::string("(none)"); }

}  // namespace

// A kind within range indexes `styles`; with three styles, kinds 3 and -1 both get entry 0. With
// no styles at all the default-built fallback_ serves, whose empty sprites lead Place to the drawn
// art. The result refers into `styles`, so do not hold it across a change to that vector.
const OffScreenIndicator::Style& OffScreenIndicator::StyleOf(int kind) {
    if (kind >= 0 && kind < static_cast<int>(styles.size())) return styles[static_cast<size_t>(kind)];
    if (!styles.empty()) {
        engine::Log::WarningOnce("OffScreenIndicator: no style for indicator kind " + std::to_string(kind) +
                                 "; kind 0's look is used");
        return styles.front();
    }
    return fallback_;
}

void OffScreenIndicator::AddIndicator(engine::Transform* target, int kind) {
    if (!target) {
        engine::Log::Warning("OffScreenIndicator: an indicator of kind " + std::to_string(kind) +
                             " was asked for without a target; nothing is marked");
        return;
    }
    // One indicator per target: marking it again replaces the old one.
    for (Entry& e : entries_)
        if (e.target.get() == target) {
            Drop(e, "replaced");
            break;
        }
    // Drop only empties an entry, so the replaced one is erased here before the new one is
    // appended.
    std::erase_if(entries_, [](const Entry& e) { return !e.object; });

    Entry entry;
    entry.target = target;
    entry.targetName = NameOf(target);
    entry.kind = kind;
    engine::GameObject* obj = gameObject().engine().CreateObject("Indicator " + entry.targetName, &transform());
    auto* rt = obj->AddComponent<engine::RectTransform>();
    // Both anchors sit on the parent's bottom-left corner, because Place computes anchoredPosition
    // as an offset from there.
    rt->SetAnchors({0, 0}, {0, 0});
    engine::Image* img = obj->AddComponent<engine::Image>();
    img->raycastTarget = false;  // never swallows a touch meant for the game
    img->color = StyleOf(kind).color;
    entry.object = obj;
    entry.image = img;
    entries_.push_back(std::move(entry));
    // Starts hidden, since no position is known until the next LateUpdate places it.
    Hide(entries_.back());
    engine::Trace::Emit(
        "indicator",
        engine::JsonObject().Str("action", "added").Str("target", entries_.back().targetName).Int("style", kind));
}

// Leaves the emptied entry in the list so that callers can drop while iterating; they must erase
// entries without an object afterwards. The trace uses the stored name because the target may
// already be gone.
void OffScreenIndicator::Drop(Entry& entry, const char* why) {
    if (entry.object) gameObject().engine().Destroy(entry.object.get());
    entry.object = nullptr;
    entry.image = nullptr;
    engine::Trace::Emit("indicator", engine::JsonObject()
                                         .Str("action", "removed")
                                         .Str("target", entry.targetName)
                                         .Int("style", entry.kind)
                                         .Str("why", why));
}

// The null test matters: a null argument would otherwise match an entry whose target reference has
// become empty.
void OffScreenIndicator::RemoveIndicator(engine::Transform* target) {
    for (Entry& e : entries_)
        if (target && e.target.get() == target) Drop(e, "removed");
    std::erase_if(entries_, [](const Entry& e) { return !e.object; });
}

void OffScreenIndicator::RemoveIndicatorsOfKind(int kind) {
    for (Entry& e : entries_)
        if (e.kind == kind) Drop(e, "kind removed");
    std::erase_if(entries_, [](const Entry& e) { return !e.object; });
}

void OffScreenIndicator::RemoveAllIndicators() {
    for (Entry& e : entries_) Drop(e, "all removed");
    entries_.clear();
}

int OffScreenIndicator::count() const { return static_cast<int>(entries_.size()); }

// An unmarked or null target yields a default View, with `exists` false and kind -1.
OffScreenIndicator::View OffScreenIndicator::ViewOf(const engine::Transform* target) const {
    for (const Entry& e : entries_)
        if (target && e.target.get() == target) return e.view;
    return {};
}

// Position, angle and onScreen keep their last values while hidden, so read them only when `shown`
// is true.
void OffScreenIndicator::Hide(Entry& entry) {
    entry.view.exists = true;
    entry.view.shown = false;
    entry.view.kind = entry.kind;
    if (entry.object && entry.object->activeSelf()) entry.object->SetActive(false);
}

void OffScreenIndicator::LateUpdate() {
    // With neither camera available this is null, and Place then hides the indicators instead of
    // leaving them at stale positions.
    engine::Camera* camera = viewCamera ? viewCamera.get() : engine::Camera::main();
    for (Entry& e : entries_) {
        if (!e.object) continue;
        // A destroyed target takes its indicator with it.
        if (!e.target) {
            Drop(e, "target gone");
            continue;
        }
        Place(e, camera);
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.object; });
}

// The entry's target must be alive, which LateUpdate checks first. An inactive target only hides
// its indicator, so the mark comes back when the target does.
void OffScreenIndicator::Place(Entry& entry, engine::Camera* camera) {
    engine::Transform* target = entry.target.get();
    if (!camera || !target->gameObject().activeInHierarchy()) {
        Hide(entry);
        return;
    }
    const Style& style = StyleOf(entry.kind);
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const Vec2 centre{w * 0.5f, h * 0.5f};

    const Vec3 world = target->position();
    const Vec3 onScreen = camera->WorldToScreenPoint(world);
    // The projected x and y can be trusted only in front of the near plane, so depth is tested
    // before the screen bounds. A point exactly on the screen border counts as inside.
    const bool inFront = onScreen.z > camera->nearClipPlane;
    const bool inside = inFront && onScreen.x >= 0 && onScreen.x <= w && onScreen.y >= 0 && onScreen.y <= h;

    View& v = entry.view;
    v.exists = true;
    v.shown = true;
    v.kind = entry.kind;
    v.onScreen = inside;
    float angle = 0;
    Vec2 point;
    if (inside) {
        const Vec3 above = camera->WorldToScreenPoint(world + style.iconOffset);
        // The raised icon point can fall behind the near plane even though the target does not;
        // the target's own point is used then.
        point = above.z > camera->nearClipPlane ? Vec2{above.x, above.y} : Vec2{onScreen.x, onScreen.y};
    } else {
        // The direction in the view plane. Behind the camera the projection
        // flips, so the camera-local offset is read instead: a target behind
        // and to the right still gets an arrow on the right.
        Vec2 dir;
        if (inFront) {
            dir = Vec2{onScreen.x, onScreen.y} - centre;
        } else {
            const engine::Transform& ct = camera->transform();
            const Vec3 local = engine::Quat::Inverse(ct.rotation()) * (world - ct.position());
            dir = {local.x, local.y};
        }
        if (dir.sqrMagnitude() < 1e-8f) dir = {0, -1};  // straight behind: point down, "turn around"
        // The floor of 1 keeps the box positive when the margin exceeds half the screen; a
        // negative extent would put the arrow on the opposite side.
        const float halfW = std::max(1.0f, centre.x - edgeMargin);
        const float halfH = std::max(1.0f, centre.y - edgeMargin);
        // A nearly zero component gets a huge factor, which avoids the division and lets the other
        // axis decide.
        const float sx = std::fabs(dir.x) > 1e-6f ? halfW / std::fabs(dir.x) : 1e30f;
        const float sy = std::fabs(dir.y) > 1e-6f ? halfH / std::fabs(dir.y) : 1e30f;
        // The smaller factor is the first box side the direction meets. On an 800 by 600 screen
        // with margin 36 the half extents are 364 and 264; a direction of (800, 300) gives 0.455
        // and 0.88, so the arrow lands at (764, 436.5).
        point = centre + dir * std::min(sx, sy);
        angle = std::atan2(dir.y, dir.x) * engine::kRad2Deg;
    }
    v.screenPoint = point;
    v.angle = angle;

    engine::GameObject* obj = entry.object.get();
    if (!obj->activeSelf()) obj->SetActive(true);
    engine::Image* img = entry.image.get();
    auto* rt = obj->GetComponent<engine::RectTransform>();
    if (!img || !rt) return;
    img->color = style.color;
    img->sprite = inside ? (style.icon ? style.icon : DrawnIcon()) : (style.arrow ? style.arrow : DrawnArrow());
    rt->sizeDelta = inside ? style.iconSize : style.arrowSize;
    // The angle is still 0 for an icon, which turns the object upright again after it served as an
    // arrow.
    obj->transform().SetLocalEulerAngles({0, 0, angle});

    // Screen pixels into this overlay's own space; indicators are anchored
    // to its bottom-left corner.
    const engine::UIFrame parent = engine::RectTransform::FrameOf(gameObject());
    engine::Affine2D toLocal;
    // A transform without an inverse, such as one scaled to zero, leaves the object where it was.
    if (!parent.toScreen.Inverse(toLocal)) return;
    const Vec2 local = toLocal.Apply(point);
    rt->anchoredPosition = {local.x - parent.rect.x, local.y - parent.rect.y};
}

void OffScreenIndicator::OnDisable() {
    // With the whole overlay going inactive its indicators go with it; only a
    // disabled component on a shown overlay has to hide them itself.
    const bool objectShown = gameObject().activeInHierarchy();
    for (Entry& e : entries_) {
        // The entries are kept, so the next LateUpdate after enabling places and shows them again.
        e.view.shown = false;
        if (objectShown && e.object && e.object->activeSelf()) e.object->SetActive(false);
    }
}

void OffScreenIndicator::OnDestroy() { entries_.clear(); }

}  // namespace salon
