#include "content/salon/HoldToPick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "src/gameplay/Manager.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/CrossHair.h"
#include "src/interaction/TapAndHold.h"

namespace salon::content {

void HoldToPick::OnEnable() {
    wasPressed_ = false;
    if (Manager* m = Manager::manager.get(); m && hint) m->ShowPressAndHold(hint.get());
}

void HoldToPick::OnDisable() {
    // The button goes when the aim leaves what it could pick; so does the hold.
    Abandon();
    armed_ = nullptr;
}

void HoldToPick::Arm() {
    CrossHair* p = pointer.get();
    if (!p) return;
    // The touch ray goes where the hand aims, as far as the hand reaches.
    p->touchPos = {p->screenRaycastPosition.x, p->screenRaycastPosition.y};
    if (p->controller) p->rayCastLength = p->controller->rightHandRange;
    p->hittingObject = nullptr;
    p->CheckObjectOnTouch();
    armed_ = nullptr;
    if (engine::GameObject* aimed = p->hittingObject.get())
        if (TapAndHold* hold = aimed->GetComponentInChildren<TapAndHold>(true); hold && hold->enabled()) {
            // A ring filled on an earlier press must not stand for this one.
            hold->SetProgressCompleted(false);
            armed_ = hold;
        }
}

void HoldToPick::Abandon() {
    if (TapAndHold* hold = armed_.get(); hold && hold->enabled()) hold->SetEnabled(false);
}

void HoldToPick::Update() {
    const engine::Button* b = button.get();
    const bool pressed = b && b->isPressed();
    if (pressed && !wasPressed_) Arm();
    // A finger that slid off the button let go of the hold too.
    if (!pressed && wasPressed_) Abandon();
    wasPressed_ = pressed;
}

void HoldToPick::Clicked() {
    TapAndHold* hold = armed_.get();
    if (hold && hold->IsProgressCompleted()) {
        // The full ring picked already; letting go only ends the hold.
        hold->SetProgressCompleted(false);
        Abandon();
        armed_ = nullptr;
        return;
    }
    Abandon();
    armed_ = nullptr;
    if (CrossHair* p = pointer.get()) p->PickBtnCall();
}

}  // namespace salon::content
