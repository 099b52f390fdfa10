#include "src/kitchen/OpenningObject.h"

#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"

namespace salon {

void OpenningObject::TweenPlayForward() {
    if (engine::TweenRotation* t = Info.FridgeDoorTween.get()) t->PlayForward();
    if (engine::TweenPosition* t = Info.PositionTween.get()) t->PlayForward();
    OnOpen.Invoke();
}

void OpenningObject::TweenPlayReverse() {
    if (engine::TweenRotation* t = Info.FridgeDoorTween.get()) t->PlayReverse();
    if (engine::TweenPosition* t = Info.PositionTween.get()) t->PlayReverse();
    OnClose.Invoke();
}

void OpenningObject::TweenResetToBegining() {
    // The closed end of the swing, whichever way the tween last played: a
    // door that was closed by playing its swing backwards starts its next
    // opening from closed rather than jumping open.
    for (engine::Tween* t : {static_cast<engine::Tween*>(Info.FridgeDoorTween.get()),
                             static_cast<engine::Tween*>(Info.PositionTween.get())}) {
        if (!t) continue;
        t->SetTweenFactor(0.0f);
        t->Stop();
    }
}

}  // namespace salon
