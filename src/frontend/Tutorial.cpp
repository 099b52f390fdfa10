#include "src/frontend/Tutorial.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "src/common/Panels.h"

namespace salon {

namespace {

// Per frame, not per second: the game clock is stopped while the rings fill.
constexpr float kFillStep = 0.1f;

void ShowRing(const engine::Ref<engine::Image>& ring, bool shown) {
    if (ring) ring->gameObject().SetActive(shown);
}

}  // namespace

void Tutorial::Start() {
    engine::Time::SetTimeScale(0.0f);
    // The pointers draw over the overlay so the rings frame them.
    if (lCrossHair) lCrossHair->SetAsLastSibling();
    if (rCrossHair) rCrossHair->SetAsLastSibling();
    ShowRing(leftCircle, true);
    ShowRing(rightCircle, true);
    StartSequence(FillRings());
}

engine::Sequence Tutorial::FillRings() {
    // Each ring gains a tenth per frame; both fill side by side. A ring the
    // scene left unset counts as full so the text still appears.
    auto step = [](const engine::Ref<engine::Image>& ring) {
        engine::Image* img = ring.get();
        if (!img) return true;
        float next = img->fillAmount() + kFillStep;
        // Ten steps of a tenth can land a hair short of 1 in floats.
        if (next > 1.0f - 1e-4f) next = 1.0f;
        img->SetFillAmount(next);
        return next >= 1.0f;
    };
    bool leftFull = leftCircle ? leftCircle->fillAmount() >= 1.0f : true;
    bool rightFull = rightCircle ? rightCircle->fillAmount() >= 1.0f : true;
    while (!leftFull || !rightFull) {
        if (!leftFull) leftFull = step(leftCircle);
        if (!rightFull) rightFull = step(rightCircle);
        if (leftFull) break;
        co_await engine::NextFrame();
    }
    SetPanel(lArrow, true, "Tutorial", "lArrow");
    SetPanel(rArrow, true, "Tutorial", "rArrow");
    SetPanel(Text, true, "Tutorial", "Text");
    while (!rightFull) {
        co_await engine::NextFrame();
        rightFull = step(rightCircle);
    }
}

void Tutorial::Tap() {
    engine::Time::SetTimeScale(1.0f);
    if (lCrossHair) lCrossHair->SetSiblingIndex(1);
    if (rCrossHair) rCrossHair->SetSiblingIndex(1);
    ShowRing(leftCircle, false);
    ShowRing(rightCircle, false);
    SetPanel(engine::Ref<engine::GameObject>(&gameObject()), false, "Tutorial", "itself");
}

}  // namespace salon
