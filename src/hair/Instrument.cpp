#include "src/hair/Instrument.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "src/common/Layers.h"

namespace salon {

void Instrument::Start() {
    startPosition = transform().localPosition();
    startRotation = transform().localRotation();
    source = gameObject().GetComponent<engine::AudioSource>();
}

void Instrument::OnDisable() {
    // Putting the tool away (leaving barber mode) stops its drag and its
    // glide back with the object; it must not be left where the finger had
    // it, half way back, or still cutting, when it is taken up again.
    if (!atWork_) return;
    atWork_ = false;
    if (Using) OnDragEnd();
    TriggeringCollidersState(false);
    Using = false;
    transform().SetLocalPosition(startPosition);
    transform().SetLocalRotation(startRotation);
}

void Instrument::TriggeringCollidersState(bool state) {
    for (auto& c : TriggeringColliders)
        if (c && c->enabled() != state) c->SetEnabled(state);
}

float Instrument::Speed(const engine::Touch& t) {
    if (!(t.deltaTime > 0.0f)) return 0.0f;
    return t.deltaPosition.magnitude() / t.deltaTime;
}

bool Instrument::FastDownStroke(const engine::Touch& t) { return t.deltaPosition.y < 0.0f && Speed(t) > 110.0f; }

engine::Quat Instrument::Clamp(const engine::Quat& rot, const engine::Vec3& minRotation,
                               const engine::Vec3& maxRotation) {
    engine::Vec3 e = rot.eulerAngles();
    // Euler angles read 0..360; limits are given around 0, so compare signed.
    auto clampAngle = [](float a, float lo, float hi) {
        float s = a > 180.0f ? a - 360.0f : a;
        return engine::Clamp(s, lo, hi);
    };
    e.x = clampAngle(e.x, minRotation.x, maxRotation.x);
    e.z = clampAngle(e.z, minRotation.z, maxRotation.z);
    return engine::Quat::Euler(e);
}

const engine::Touch* Instrument::FindTouch(int fingerId) {
    for (const auto& t : engine::Input::touches())
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

engine::Sequence Instrument::Drag(engine::Touch touch, uint32_t mask) {
    Using = true;
    atWork_ = true;
    const int camera2 = Layers::Index(Layers::Camera2);
    if (camera2 >= 0) mask &= ~(1u << camera2);
    TriggeringCollidersState(true);
    const int fingerId = touch.fingerId;
    OnDragBegin();

    bool first = true;
    for (;;) {
        if (!first) {
            const engine::Touch* now = FindTouch(fingerId);
            if (!now) {
                touch.phase = engine::TouchPhase::Canceled;
            } else {
                touch = *now;
            }
        }
        first = false;
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) break;

        TriggeringCollidersState(Cutting(touch));
        engine::Camera* cam = engine::Camera::main();
        if (!cam) engine::ThrowMissingReference("Camera (main)");
        const engine::Vec3 off = dragOffset();
        engine::Vec3 target = cam->ScreenToWorldPoint(
            {touch.position.x + off.x, touch.position.y + off.y, transform().localPosition().z + off.z});
        const engine::Vec2 rayAt = touch.position + rayScreenOffset();
        engine::RaycastHit hit;
        auto* physics = engine::PhysicsWorld::Of(gameObject().engine());
        // Hair triggers lie over the head; the tool hugs the head itself.
        if (physics &&
            physics->Raycast(cam->ScreenPointToRay({rayAt.x, rayAt.y, 0.0f}), rayLength(), hit, mask, false) &&
            hit.collider && hit.collider->gameObject().CompareTag(InstrumentWorkingTag)) {
            target = hit.point;
            OnSurface(hit);
        }
        OnDragMove();
        transform().SetPosition(target);
        co_await engine::NextFrame();
    }

    OnDragEnd();
    TriggeringCollidersState(false);
    Using = false;
    co_await ReachBack(0.0f);
}

engine::Sequence Instrument::ReachBack(float /*backReachTime*/) {
    float elapsed = 0.0f;
    for (;;) {
        engine::Transform& t = transform();
        const bool home =
            t.localRotation() == startRotation || engine::Quat::Angle(t.localRotation(), startRotation) == 0.0f;
        if (t.localPosition() == startPosition && home) {
            // Back at rest; a new drag may already have begun meanwhile.
            if (!Using) atWork_ = false;
            co_await engine::Seconds(2.0f);
            co_return;
        }
        t.SetLocalPosition(engine::Vec3::MoveTowards(t.localPosition(), startPosition, elapsed));
        // At the full factor the rest rotation is set as it was recorded:
        // interpolation rounding would otherwise leave a sliver of angle
        // that never reaches zero, and the return would pull at the tool
        // through every later drag.
        if (elapsed >= 1.0f) t.SetLocalRotation(startRotation);
        else t.SetLocalRotation(engine::Quat::Slerp(t.localRotation(), startRotation, elapsed));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

}  // namespace salon
