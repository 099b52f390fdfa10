/*
 * Moves the view each late frame through three states: free, held on the board, and returning.
 * While chopping or saucing runs, it saves and zeroes the walk speed and pitches the view at the
 * focus. Afterwards it eases back to the walker's pitch, and only then gives back camera and
 * speed.
 */
#include "content/kitchen/KitchenView.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "src/interaction/platform/FirstPersonController.h"
#include "src/kitchen/Choping.h"
#include "src/kitchen/SauceControl.h"

namespace salon::content {

using engine::Quat;
using engine::Vec3;

bool KitchenView::working() const {
    const Choping* c = chop.get();
    const SauceControl* s = sauce.get();
    return (c && c->chopping) || (s && s->saucing);
}

void KitchenView::TurnTo(float pitch, float dt) {
    engine::Transform* v = view.get();
    if (!v) return;
    const Quat want = Quat::Euler(pitch, 0.0f, 0.0f);
    // The exponential makes the easing depend on elapsed time, not frame count: at rate 6 and a
    // 1/60 s frame, k is about 0.095.
    const float k = 1.0f - std::exp(-turnRate * dt);
    v->SetLocalRotation(Quat::Slerp(v->localRotation(), want, k));
}

void KitchenView::LateUpdate() {
    FirstPersonController* w = walker.get();
    if (!w) return;
    const float dt = engine::Time::deltaTime();
    if (working()) {
        // Work that resumes during the return must not save the speed again, as it is still zero
        // then.
        if (hold_ == Hold::Free) {
            walkSpeed_ = w->walkSpeed;
            w->walkSpeed = 0.0f;
        }
        hold_ = Hold::Board;
        w->holdCamera = true;
        if (engine::Transform* v = view.get(); v && focus) {
            // The pitch that looks from the eye down at the board, in the
            // body's own frame (the body is turned to the board).
            const Vec3 d = w->transform().InverseTransformDirection(focus->position() - v->position());
            // Positive pitch looks down: a focus 0.6 below and 0.6 ahead gives 45 degrees.
            const float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::kRad2Deg;
            TurnTo(pitch, dt);
        }
        return;
    }
    if (hold_ == Hold::Board) {
        hold_ = Hold::Returning;
        // Back under the view, the arms hang where they hung before.
        if (Choping* c = chop.get()) c->ResetPos();
    }
    if (hold_ != Hold::Returning) return;
    TurnTo(w->pitch(), dt);
    engine::Transform* v = view.get();
    if (!v || Quat::Angle(v->localRotation(), Quat::Euler(w->pitch(), 0.0f, 0.0f)) < 0.5f) {
        if (v) v->SetLocalRotation(Quat::Euler(w->pitch(), 0.0f, 0.0f));
        w->holdCamera = false;
        w->walkSpeed = walkSpeed_;
        hold_ = Hold::Free;
    }
}

}  // namespace salon::content
