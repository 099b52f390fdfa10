#include "src/frontend/Fade.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace salon {

using engine::JsonObject;
using engine::Trace;

namespace {

// A fade speed that would never finish (zero, negative, not a number) is a
// caller's mistake; it is reported and the fade completes at once so that
// whoever waits for the event is not left waiting forever.
bool UsableStep(float value, const char* op) {
    if (std::isfinite(value) && value > 0.0f) return true;
    engine::Log::Error(std::string("Fade::") + op + ": " + std::to_string(value) +
                       " is not a usable value (must be above 0); finishing at once");
    return false;
}

void Raise(engine::EventList<>& list, const char* name) {
    Trace::Emit("fade", JsonObject().Str("event", name).Int("subscribers", static_cast<long long>(list.count())));
    if (list.count() > 0) list.Invoke();
}

}  // namespace

void Fade::Awake() {
    if (!Do) Do = engine::Ref<Fade>(this);
    BuildCanvas();
}

void Fade::OnDestroy() {
    // The overlay is a root object of its own; it goes with its fader.
    if (engine::GameObject* c = canvas.get()) gameObject().engine().Destroy(c);
}

void Fade::BuildCanvas() {
    engine::Engine& e = gameObject().engine();
    engine::GameObject* obj = e.CreateObject("TempCanvas");
    obj->AddComponent<engine::RectTransform>();
    auto* c = obj->AddComponent<engine::Canvas>();
    c->sortingOrder = 1000;
    auto* scaler = obj->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {static_cast<float>(engine::Screen::width()),
                                   static_cast<float>(engine::Screen::height())};
    canvas = obj;
    tempCanvas = c;
    tempScaler = scaler;
}

void Fade::StopFading() {
    if (fading_) StopSequence(fading_);
    fading_ = {};
}

void Fade::DestroyFadingImage() { DestroyImage(FadingImg); }

void Fade::DestroyImage(const engine::Ref<engine::GameObject>& image) {
    if (engine::GameObject* img = image.get()) {
        // Deactivated at once so a replacement never draws beside it for the
        // rest of the frame; the object itself goes at the end of the frame.
        img->SetActive(false);
        gameObject().engine().Destroy(img);
    }
    if (FadingImg == image) FadingImg = nullptr;
}

void Fade::FadeIn(float speed) {
    StopFading();
    DestroyFadingImage();
    if (!canvas) BuildCanvas();

    engine::Engine& e = gameObject().engine();
    engine::GameObject* obj = e.CreateObject("FadeImage", &canvas->transform());
    auto* rect = obj->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    rect->anchoredPosition = {0.0f, 0.0f};
    auto* img = obj->AddComponent<engine::Image>();
    img->color = engine::Color(0, 0, 0, 0);
    FadingImg = obj;
    fImg = img;

    Trace::Emit("fade", JsonObject().Str("op", "in").Num("speed", speed));
    fading_ = StartSequence(In(speed));
}

void Fade::FadeOut(float speed) {
    StopFading();
    Trace::Emit("fade", JsonObject().Str("op", "out").Num("speed", speed));
    fading_ = StartSequence(Out(speed));
}

void Fade::FadeOutWithEffect1(float time) {
    StopFading();
    Trace::Emit("fade", JsonObject().Str("op", "wipe").Num("time", time));
    fading_ = StartSequence(Wipe(time));
}

engine::Sequence Fade::In(float speed) {
    const bool usable = UsableStep(speed, "FadeIn");
    const float step = speed * 0.01f;
    while (fImg->color.a < 1.0f) {
        engine::Color c = fImg->color;
        c.a = usable ? c.a + step : 1.0f;
        fImg->color = c;
        if (!usable) break;
        co_await engine::NextFrame();
    }
    fading_ = {};
    Raise(OnFadedIn, "OnFadedIn");
}

engine::Sequence Fade::Out(float speed) {
    if (!fImg) co_return;
    const bool usable = UsableStep(speed, "FadeOut");
    const float step = speed * 0.01f;
    while (fImg->color.a > 0.1f) {
        engine::Color c = fImg->color;
        c.a = usable ? c.a - step : 0.0f;
        fImg->color = c;
        if (!usable) break;
        co_await engine::NextFrame();
    }
    fading_ = {};
    // An image the scene supplied stays behind, nearly clear; it must not
    // keep swallowing touches meant for the screen underneath.
    if (&fImg->gameObject() != FadingImg.get()) fImg->raycastTarget = false;
    FinishOut();
}

engine::Sequence Fade::Wipe(float time) {
    if (!fImg) {
        engine::Log::Error("fimg is null");
        co_return;
    }
    if (!effect1) {
        engine::Log::Error("effect1 is null");
        co_return;
    }
    const bool usable = UsableStep(time, "FadeOutWithEffect1");
    fImg->sprite = effect1;
    fImg->type = engine::Image::Type::Filled;
    while (true) {
        if (fImg->fillAmount() == 0.0f) break;
        const float dt = engine::Time::deltaTime();
        fImg->SetFillAmount(usable ? fImg->fillAmount() - dt / time : 0.0f);
        co_await engine::NextFrame();
    }
    fading_ = {};
    FinishOut();
}

void Fade::FinishOut() {
    // A subscriber may start a new fade-in from its handler; only the image
    // this fade-out cleared is removed, never the one just created.
    const engine::Ref<engine::GameObject> cleared = FadingImg;
    Raise(OnFadedOut, "OnFadedOut");
    DestroyImage(cleared);
}

}  // namespace salon
