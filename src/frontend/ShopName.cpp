/*
 * Lets the player name the salon through a coroutine that waits for the dialog's handlers.
 * TakeShopName starts it: the camera flies to the sign, the dialog opens, and the coroutine waits
 * on nameEdit. Meanwhile OnEditName previews the text on the sign, and Submit stores a name that
 * is not empty, then schedules hideNameDlg, which sets nameEdit and so lets the camera fly back.
 * Start finds the main camera, whose pose is where the flights begin and end.
 */
#include "src/frontend/ShopName.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "src/common/Panels.h"
#include "src/frontend/PrefKeys.h"

namespace salon {

using engine::Prefs;
using engine::Ref;
using engine::Transform;

void ShopName::Start() {
    if (engine::Camera* cam = engine::Camera::main()) mainCam = Ref<Transform>(&cam->transform());
    else engine::Log::Warning("ShopName: there is no main camera; a name entry flies back to where it started");
    if (Prefs::HasKey(PrefKeys::ShopName)) ShowOnSign(Prefs::GetString(PrefKeys::ShopName));
}

void ShopName::ShowOnSign(const std::string& name) {
    engine::Text* sign = shopName.get();
    if (!sign) {
        engine::Log::WarningOnce("ShopName: the sign's text shopName is not set");
        return;
    }
    // Unchanged text returns here, so the trace records only real changes of the sign.
    if (sign->text == name) return;
    sign->text = name;
    engine::Trace::Emit("sign", engine::JsonObject().Str("text", name));
}

void ShopName::TakeShopName() {
    updatingName = true;
    StartSequence(StartTakingName());
}

engine::Sequence ShopName::StartTakingName() {
    // Left true by the previous entry, the flag would end the wait below at once and send the
    // camera back while the dialog is still open.
    nameEdit = false;
    const Ref<Transform> cam = animCam;
    if (Transform* c = cam.get()) {
        c->gameObject().SetActive(true);
        if (Transform* from = mainCam.get()) c->SetPositionAndRotation(from->position(), from->rotation());
        co_await Fly(cam, SaloonNamePosition);
    } else {
        engine::Log::Warning("ShopName: the flying camera animCam is not set; the dialog opens where the player looks");
    }
    UpdateShopName();
    co_await engine::Until([this] { return nameEdit; });
    if (cam) {
        co_await Fly(cam, mainCam);
        if (Transform* c = cam.get()) c->gameObject().SetActive(false);
    }
}

// Both references are resolved again every frame, since either object may go away during a flight;
// the flight then just ends.
engine::Sequence ShopName::Fly(Ref<Transform> cam, Ref<Transform> target) {
    if (!cam || !target) co_return;
    const engine::Vec3 startPosition = cam->position();
    const engine::Quat startRotation = cam->rotation();
    float t = 0.0f;
    for (;;) {
        Transform* c = cam.get();
        Transform* to = target.get();
        if (!c || !to) co_return;
        // Close enough in place or in turn ends the flight where it is.
        if (engine::Vec3::Distance(c->position(), to->position()) <= 0.1f ||
            engine::Quat::Angle(c->rotation(), to->rotation()) <= 1.0f)
            co_return;
        // The blend starts from the fixed start pose, so progress is linear in time: with a
        // duration of 2, a t of 0.5 gives 0.25. A duration of 0 or less gives 1, which avoids the
        // division and lands in one step.
        const float k = animDuration > 0.0f ? std::min(t / animDuration, 1.0f) : 1.0f;
        c->SetPositionAndRotation(engine::Vec3::Lerp(startPosition, to->position(), k),
                                  engine::Quat::Slerp(startRotation, to->rotation(), k));
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

void ShopName::UpdateShopName() {
    SetPanel(ShopNameDlg, true, "ShopName", "ShopNameDlg");
    if (engine::TweenPosition* tween = ShopNameDlgTween.get()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

void ShopName::OnEditName() {
    const engine::InputField* field = input.get();
    if (!field) return;
    if (engine::Button* submit = SubmitBtn.get()) submit->interactable = !field->text().empty();
    ShowOnSign(field->text());
}

void ShopName::Submit() {
    const std::string typed = input ? input->text() : std::string();
    if (typed.empty()) {
        // Nothing typed keeps the stored name, or none.
        ShowOnSign(Prefs::HasKey(PrefKeys::ShopName) ? Prefs::GetString(PrefKeys::ShopName) : std::string());
    } else {
        ShowOnSign(typed);
        Prefs::SetString(PrefKeys::ShopName, typed);
    }
    // Without a tween there is no slide to wait for, so the delay stays 0.
    float hideAfter = 0.0f;
    if (engine::TweenPosition* tween = ShopNameDlgTween.get()) {
        tween->PlayReverse();
        hideAfter = tween->duration;
    }
    Invoke(&ShopName::hideNameDlg, hideAfter, "hideNameDlg");
    // Cleared at the submit itself, before the dialog is hidden and the camera is back.
    updatingName = false;
}

void ShopName::hideNameDlg() {
    SetPanel(ShopNameDlg, false, "ShopName", "ShopNameDlg");
    // Releases StartTakingName from its wait, which starts the return flight.
    nameEdit = true;
}

}  // namespace salon
