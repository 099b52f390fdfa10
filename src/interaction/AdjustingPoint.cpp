#include "src/interaction/AdjustingPoint.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "src/common/Tags.h"
#include "src/interaction/AdjustMe.h"
#include "src/interaction/platform/Cloth.h"

namespace salon {

using engine::Quat;
using engine::Ref;
using engine::Sequence;
using engine::Transform;
using engine::Vec3;

void AdjustingPoint::Start() { renderer = gameObject().GetComponentInChildren<engine::MeshRenderer>(true); }

void AdjustingPoint::CurObjectActiveStatus(bool status) {
    if (AdjustMe* obj = curObj.get()) obj->gameObject().SetActive(status);
}

void AdjustingPoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::Pickable)) return;
    if (AdjustMe* obj = other.gameObject().GetComponentInParent<AdjustMe>()) Catch(other, *obj);
}

void AdjustingPoint::OnTriggerStay(engine::Collider& other) {
    // An object let go inside the zone (the hand reached into it) was already
    // overlapping it while carried, so it never enters: catch it as soon as it
    // overlaps with the body of its fall. Once caught it has no body, so it is
    // caught once.
    if (!other.gameObject().CompareTag(Tags::Pickable)) return;
    AdjustMe* obj = other.gameObject().GetComponentInParent<AdjustMe>();
    if (!obj) return;
    engine::Rigidbody* body = obj->gameObject().GetComponent<engine::Rigidbody>();
    if (body && body->enabled()) Catch(other, *obj);
}

void AdjustingPoint::Catch(engine::Collider& other, AdjustMe& obj) {
    curObj = &obj;
    if (engine::Rigidbody* body = obj.gameObject().GetComponent<engine::Rigidbody>()) {
        // Out of the simulation now, so the fall ends where it was caught.
        body->SetEnabled(false);
        engine::Destroy(body);
    }
    if (!other.gameObject().GetComponent<Cloth>()) return;
    if (engine::MeshRenderer* hint = renderer.get()) hint->SetEnabled(false);
    StartSequence(Snap(delay, &obj));
}

float AdjustingPoint::Pace(float elapsed) const {
    // A point authored with no duration snaps at once instead of dividing
    // by zero into a pose of NaNs.
    if (!(duration > 0.0f)) return 1.0f;
    return elapsed / duration;
}

Sequence AdjustingPoint::Snap(float wait, Ref<AdjustMe> obj) {
    co_await engine::Seconds(wait);
    AdjustMe* target = obj.get();
    if (!target) co_return;
    if (!(duration > 0.0f))
        engine::Log::Warning("AdjustingPoint '" + gameObject().name() + "': duration " + std::to_string(duration) +
                             " is not above 0; snapping at once");
    StartSequence(SnapPosition(&target->transform()));
    StartSequence(SnapRotation(&target->transform()));
    OnAdjustment.Invoke();
    if (AdjustMe* t = obj.get()) t->OnAdjusted.Invoke();
    adjusted = true;
    engine::Trace::Emit("adjusted", engine::JsonObject()
                                        .Str("object", obj ? obj->gameObject().name() : std::string())
                                        .Str("point", gameObject().name()));
}

Sequence AdjustingPoint::SnapPosition(Ref<Transform> obj) {
    float elapsed = 0.0f;
    Transform* t = obj.get();
    if (!t) co_return;
    const Vec3 start = t->position();
    for (;;) {
        t = obj.get();
        if (!t) co_return;
        const Vec3 goal = transform().position();
        if (t->position() == goal) co_return;
        const Vec3 next = Vec3::MoveTowards(start, goal, Pace(elapsed));
        t->SetPosition(next);
        // Reading the pose back through the parents may differ from what was
        // set by a rounding step; having set the point itself is arrival.
        if (next == goal) co_return;
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

Sequence AdjustingPoint::SnapRotation(Ref<Transform> obj) {
    float elapsed = 0.0f;
    for (;;) {
        Transform* t = obj.get();
        if (!t) co_return;
        const Quat goal = transform().rotation();
        if (Quat::Angle(t->rotation(), goal) <= 0.01f) co_return;
        const float factor = engine::Clamp01(Pace(elapsed));
        t->SetRotation(Quat::Slerp(t->rotation(), goal, factor));
        if (factor >= 1.0f) co_return;
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

}  // namespace salon
