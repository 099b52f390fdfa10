/*
 * Moves a frame from button to button with a controller and taps the framed one through a virtual
 * finger. Each Update picks a new button if the framed one can no longer be reached, then applies
 * a step of the d-pad or stick, then the A and B presses, and last fits the frame around the
 * result. A touch hides the frame until the controller is used again.
 */
#include "content/PadMenu.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace salon::content {

using engine::Input;
using engine::Vec2;

namespace {

Vec2 Middle(const engine::Button& b) {
    const engine::Rect r = b.gameObject().GetComponent<engine::RectTransform>()->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Where the d-pad or the stick points, one step at a time: (0, 0) at rest.
Vec2 Way() {
    // The d-pad overrides the stick, and the stronger axis wins, with ties going sideways: (0.6,
    // -0.7) becomes (0, -1), while (0.4, 0.3) counts as rest.
    Vec2 w{Input::GetAxis(engine::kAxisPadLeftX), Input::GetAxis(engine::kAxisPadLeftY)};
    if (Input::GetKey(engine::kKeyPadLeft)) w.x = -1;
    if (Input::GetKey(engine::kKeyPadRight)) w.x = 1;
    if (Input::GetKey(engine::kKeyPadUp)) w.y = 1;
    if (Input::GetKey(engine::kKeyPadDown)) w.y = -1;
    if (std::fabs(w.x) < 0.5f && std::fabs(w.y) < 0.5f) return {};
    return std::fabs(w.x) >= std::fabs(w.y) ? Vec2{w.x > 0 ? 1.0f : -1.0f, 0} : Vec2{0, w.y > 0 ? 1.0f : -1.0f};
}

bool AnyPadKey() {
    for (int k = engine::kKeyPadA; k <= engine::kKeyPadRight; ++k)
        if (Input::GetKeyDown(k)) return true;
    return false;
}

}  // namespace

// A button counts only if a touch at its middle would find it, which rules out those off the
// screen or covered by another selectable.
bool PadMenu::Reachable(const engine::Button* b) const {
    if (!b || !b->gameObject().activeInHierarchy() || !b->IsInteractable()) return false;
    const auto* rt = b->gameObject().GetComponent<engine::RectTransform>();
    // Must come before Middle, which uses the RectTransform unchecked.
    if (!rt) return false;
    const Vec2 m = Middle(*b);
    if (m.x < 0 || m.y < 0 || m.x >= engine::Screen::width() || m.y >= engine::Screen::height()) return false;
    auto* ui = engine::UISystem::Of(const_cast<engine::Engine&>(gameObject().engine()));
    return ui && ui->FindSelectableAt(m) == b;
}

void PadMenu::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (tapFrames_ > 0 && --tapFrames_ == 0) Input::LiftVirtualFinger(kTapFinger);
    for (const engine::Touch& t : Input::touches())
        if (t.fingerId != kTapFinger && t.phase == engine::TouchPhase::Began) inUse_ = false;
    const Vec2 way = Way();
    // Tested after the touches, so the controller wins when both come in one frame.
    if (AnyPadKey() || way.x != 0 || way.y != 0) inUse_ = true;
    if (!inUse_) {
        if (frame) frame->gameObject().SetActive(false);
        return;
    }

    if (!Reachable(framed_.get())) {
        framed_ = nullptr;
        // The loop runs on after a match, so the last reachable entry is kept; a reachable `first`
        // then overrides it.
        for (const auto& b : firsts)
            if (Reachable(b.get())) framed_ = b;
        if (Reachable(first.get())) {
            framed_ = first;
        } else if (!framed_) {
            // The reachable button nearest the middle of the screen.
            const Vec2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
            float best = std::numeric_limits<float>::max();
            for (engine::Button* b : gameObject().engine().FindObjectsOfType<engine::Button>())
                if (Reachable(b) && Vec2::Distance(Middle(*b), centre) < best) {
                    best = Vec2::Distance(Middle(*b), centre);
                    framed_ = b;
                }
        }
    }
    if (way.x == 0 && way.y == 0) {
        // Zero makes the next push move at once; a direction held on then steps about every 0.3
        // seconds.
        repeat_ = 0;
    } else if ((repeat_ -= dt) <= 0) {
        Move(way);
        repeat_ = 0.3f;
    }
    // Comes after the move, so a step and A in the same frame tap the newly framed button.
    if (Input::GetKeyDown(engine::kKeyPadA)) Tap(framed_.get());
    if (Input::GetKeyDown(engine::kKeyPadB) && Reachable(back.get())) Tap(back.get());
    PlaceFrame();
}

void PadMenu::Move(Vec2 way) {
    engine::Button* from = framed_.get();
    if (!from) return;
    const Vec2 at = Middle(*from);
    engine::Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Button* b : gameObject().engine().FindObjectsOfType<engine::Button>()) {
        if (b == from || !Reachable(b)) continue;
        const Vec2 d = Middle(*b) - at;
        // Splits the offset into distance along the way and distance to its side. Going right, a
        // button at (100, 40) scores 100 + 2 * 40 = 180 and loses to one at (150, 0), which scores
        // 150.
        const float along = d.x * way.x + d.y * way.y;
        if (along <= 1.0f) continue;
        const float across = std::fabs(d.x * way.y - d.y * way.x);
        // Only what lies that way, within a quarter turn's span.
        if (across > along) continue;
        // Straight on counts more than off to the side.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    // With nothing that way, the frame stays where it is.
    if (best) framed_ = best;
}

void PadMenu::Tap(engine::Button* b) {
    // One tap at a time: a press during the countdown is dropped.
    if (!b || tapFrames_ > 0) return;
    Input::SetVirtualFinger(kTapFinger, Middle(*b));
    tapFrames_ = 2;
}

void PadMenu::PlaceFrame() {
    engine::RectTransform* f = frame.get();
    if (!f) return;
    const engine::Button* b = framed_.get();
    f->gameObject().SetActive(b != nullptr);
    if (!b) return;
    const engine::Transform* parent = f->transform().parent();
    const auto* area = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!area || area->rect().width <= 0) return;
    const engine::Rect r = area->screenRect();
    // Screen pixels per unit of the parent's layout; dividing by it turns the button's screen
    // rectangle into the frame's own units.
    const float k = r.width / area->rect().width;
    const engine::Rect br = b->gameObject().GetComponent<engine::RectTransform>()->screenRect();
    f->SetAnchors({0, 0}, {0, 0});
    f->pivot = {0.5f, 0.5f};
    f->anchoredPosition = (Vec2{br.x + br.width * 0.5f, br.y + br.height * 0.5f} - Vec2{r.x, r.y}) * (1.0f / k);
    // Leaves 8 units on each side, given the centred pivot. At k = 0.5, a button 200 pixels wide
    // gets a frame of 400 + 16 = 416 units.
    f->sizeDelta = Vec2{br.width, br.height} * (1.0f / k) + Vec2{16, 16};
}

void PadMenu::OnDisable() {
    // The countdown runs in Update, so a finger still down is lifted here or it would stay
    // pressed.
    if (tapFrames_ > 0) Input::LiftVirtualFinger(kTapFinger);
    tapFrames_ = 0;
}

}  // namespace salon::content
