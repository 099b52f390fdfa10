/*
 * Keeps an image's fill amount in step with a tween. Begin prepares the range and starts playback,
 * OnUpdate then writes the blended fill for each factor it is given, and the accessors share one
 * cached lookup of the Image beside the tween.
 */
#include "src/frontend/TweenImageFill.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace salon {

engine::Image* TweenImageFill::cachedImage() {
    if (!lookedUp_) {
        // Set before the search, so a missing image is logged once and not looked for again.
        lookedUp_ = true;
        image_ = gameObject().GetComponent<engine::Image>();
        if (!image_) {
            engine::Log::Error("TweenImageFill needs an Image to work with");
            SetEnabled(false);
        }
    }
    return image_.get();
}

float TweenImageFill::value() {
    engine::Image* img = cachedImage();
    return img ? img->fillAmount() : 0.0f;
}

void TweenImageFill::SetValue(float fill) {
    if (engine::Image* img = cachedImage()) img->SetFillAmount(fill);
}

void TweenImageFill::OnUpdate(float factor, bool /*isFinished*/) {
    engine::Image* img = cachedImage();
    if (!img) return;
    img->SetFillAmount(from * (1.0f - factor) + to * factor);
    img->SetEnabled(img->fillAmount() > 0.01f);
}

void TweenImageFill::SetStartToCurrentValue() { from = value(); }

void TweenImageFill::SetEndToCurrentValue() { to = value(); }

TweenImageFill* TweenImageFill::Begin(engine::GameObject& target, float duration, float targetFillAmount) {
    TweenImageFill* t = target.GetComponent<TweenImageFill>();
    if (!t) t = target.AddComponent<TweenImageFill>();
    t->duration = duration;
    if (!t->cachedImage()) return t;
    t->from = t->value();
    t->to = targetFillAmount;
    // A reused tween still holds the factor its last run ended on; rewinding makes the new run
    // begin at `from`.
    t->SetTweenFactor(0.0f);
    t->SetEnabled(true);
    t->PlayForward();
    return t;
}

}  // namespace salon
