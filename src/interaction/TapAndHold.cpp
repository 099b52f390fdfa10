/*
 * Turns a held touch into a pick. Enabling the component shows the image and restarts the fill
 * tween, whose finish event calls PickBtnCall on the pointer given through SetCrossHair. Update
 * disables the component once no touch is left, which hides the image and stops the tween.
 */
#include "src/interaction/TapAndHold.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "src/frontend/TweenImageFill.h"
#include "src/interaction/CrossHair.h"

namespace salon {

TweenImageFill* TapAndHold::Fill() {
    if (!tweenImageFill) tweenImageFill = gameObject().GetComponent<TweenImageFill>();
    TweenImageFill* fill = tweenImageFill.get();
    // Fill runs from Start and again on every enable; bound_ keeps the handler subscribed once,
    // since a second subscription would pick twice per fill.
    if (fill && !bound_) {
        fill->onFinished += engine::bind(this, &TapAndHold::TweenFillImageComplete);
        bound_ = true;
    }
    return fill;
}

void TapAndHold::Start() { Fill(); }

void TapAndHold::SetCrossHair(CrossHair* pointer) { crossHair = pointer; }

void TapAndHold::OnEnable() {
    if (engine::Image* img = image.get()) img->gameObject().SetActive(true);
    if (TweenImageFill* fill = Fill()) {
        fill->ResetToBeginning();
        fill->PlayForward();
    }
}

void TapAndHold::OnDisable() {
    if (engine::Image* img = image.get()) img->gameObject().SetActive(false);
    // The ring must not finish (and pick) after the finger let go.
    if (TweenImageFill* fill = tweenImageFill.get()) fill->Stop();
}

void TapAndHold::OnDestroy() {
    // Unsubscribes only what Fill bound, so a tween that outlives this component does not call
    // into it.
    if (TweenImageFill* fill = tweenImageFill.get(); fill && bound_)
        fill->onFinished -= engine::bind(this, &TapAndHold::TweenFillImageComplete);
}

void TapAndHold::Update() {
    // Any finger counts: the hold lasts until the last touch lifts.
    if (engine::Input::touchCount() == 0) SetEnabled(false);
}

void TapAndHold::TweenFillImageComplete() {
    // A finish that arrives while disabled neither sets filled nor picks.
    if (!isActiveAndEnabled()) return;
    filled = true;
    CrossHair* pointer = crossHair.get();
    if (!pointer) {
        engine::Log::Warning("TapAndHold on '" + gameObject().name() + "': the hold finished with no pointer set");
        return;
    }
    pointer->PickBtnCall();
}

}  // namespace salon
