#include "src/interaction/Pickable.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "src/common/Layers.h"
#include "src/common/Tags.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/GeneralMethods.h"

namespace salon {

using engine::Ref;
using engine::Sequence;
using engine::Transform;

namespace {

// Takes a body out of the simulation at once and removes it at the end of
// the frame, so no later physics step this frame moves the object.
void RemoveBody(engine::Rigidbody* body) {
    if (!body) return;
    body->SetEnabled(false);
    engine::Destroy(body);
}

}  // namespace

void Pickable::Awake() {
    Tags::Register();
    Layers::Register();
}

void Pickable::Start() { RecordOrigin(); }

void Pickable::RecordOrigin() {
    // The pose is the one at the first frame; a touch or a drop that comes
    // earlier (trigger callbacks run before the first frame's Start) records
    // it first, before the object leaves the place it lay.
    if (recorded_) return;
    recorded_ = true;
    orgParent = transform().parent();
    myLocalPosition = transform().localPosition();
    myLocalEulerAngles = transform().localEulerAngles();
}

const char* Pickable::HandName() const { return heldBy_; }

// ---------------------------------------------------------------- taking

void Pickable::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::PickingHand) || Picked || !(RightGoingToPick || LeftGoingToPick)) return;
    ChefController* chef = other.gameObject().GetComponentInParent<ChefController>();
    if (!chef) {
        engine::Log::Warning("Pickable '" + gameObject().name() + "': hand collider '" + other.gameObject().name() +
                             "' belongs to no hands controller; not taken");
        return;
    }
    RecordOrigin();
    const bool right = RightGoingToPick;
    heldBy_ = right ? "right" : "left";
    RemoveBody(gameObject().GetComponent<engine::Rigidbody>());

    Picked = true;
    OnPicked.Invoke();
    GeneralMethods::ChangeLayer(gameObject(), Layers::Camera2, ifChangeChildrenLayer);
    transform().SetParent(&other.transform(), true);

    const auto& points = right ? chef->InhandObjects : chef->leftInhandObjects;
    Transform* point = holdChildIndex >= 0 && static_cast<size_t>(holdChildIndex) < points.size()
                           ? points[static_cast<size_t>(holdChildIndex)].get()
                           : nullptr;
    StopSettling();
    if (point) {
        settlePosition_ = StartSequence(SettlePosition(point));
        settleRotation_ = StartSequence(SettleRotation(point));
    } else {
        // Without its point the object stays as the hand caught it; the hand
        // still counts as full so the reach ends instead of waiting forever.
        engine::Log::Error("Pickable '" + gameObject().name() + "': the " + heldBy_ + " hand has no in-hand point " +
                           std::to_string(holdChildIndex) + " (it has " + std::to_string(points.size()) +
                           "); held where it was caught");
        (right ? chef->rightHandOccupied : chef->leftHandOccupied) = true;
    }
    gameObject().SetTag(Tags::Picked);
    engine::Trace::Emit("pick", engine::JsonObject().Str("hand", heldBy_).Str("object", gameObject().name()));
}

void Pickable::MarkHandOccupied(Transform& point) {
    ChefController* chef = point.gameObject().GetComponentInParent<ChefController>();
    if (!chef) return;
    if (RightGoingToPick) chef->rightHandOccupied = true;
    else if (LeftGoingToPick) chef->leftHandOccupied = true;
}

Sequence Pickable::SettlePosition(Ref<Transform> point) {
    for (;;) {
        Transform* p = point.get();
        if (!p) co_return;
        Transform& t = transform();
        if (engine::Vec3::Distance(t.position(), p->position()) <= 0.01f) break;
        t.SetLocalPosition(
            engine::Vec3::MoveTowards(t.localPosition(), p->localPosition(), 0.5f * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
    if (Transform* p = point.get()) MarkHandOccupied(*p);
}

Sequence Pickable::SettleRotation(Ref<Transform> point) {
    for (;;) {
        Transform* p = point.get();
        if (!p) co_return;
        Transform& t = transform();
        if (engine::Quat::Angle(t.localRotation(), p->localRotation()) <= 0.01f) break;
        t.SetLocalRotation(
            engine::Quat::Slerp(t.localRotation(), p->localRotation(), 4.0f * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
    if (Transform* p = point.get()) MarkHandOccupied(*p);
}

void Pickable::StopSettling() {
    // A settle still running after the object left the hand would drag it
    // about in its new parent's space and mark an empty hand as full.
    StopSequence(settlePosition_);
    StopSequence(settleRotation_);
    settlePosition_ = {};
    settleRotation_ = {};
}

// ---------------------------------------------------------------- release

void Pickable::DropMe() { Release(5.0f, true); }

void Pickable::DropMe(float destroyTime) { Release(destroyTime, false); }

void Pickable::Release(float bodyLifetime, bool continuous) {
    RecordOrigin();
    StopSettling();
    const std::string hand = HandName();
    transform().SetParent(orgParent.get(), true);
    GeneralMethods::ChangeLayer(gameObject(), Layers::Default, ifChangeChildrenLayer);
    RightGoingToPick = false;
    LeftGoingToPick = false;
    Picked = false;
    heldBy_ = "none";
    OnDropped.Invoke();
    gameObject().SetTag(Tags::Pickable);
    // A second release before the first body was removed reuses that body
    // rather than stacking two on one object.
    engine::Rigidbody* body = gameObject().GetComponent<engine::Rigidbody>();
    if (!body) body = gameObject().AddComponent<engine::Rigidbody>();
    body->SetEnabled(true);
    if (continuous) body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    if (!(bodyLifetime >= 0.0f)) bodyLifetime = 0.0f;
    engine::Destroy(body, bodyLifetime);
    engine::Trace::Emit(
        "drop", engine::JsonObject().Str("hand", hand).Str("object", gameObject().name()).Str("how", "dropped"));
}

void Pickable::ResetToOrignalPosition() {
    RecordOrigin();
    StopSettling();
    const std::string hand = HandName();
    RightGoingToPick = false;
    LeftGoingToPick = false;
    // A body left from an earlier drop would make it fall off its rack.
    RemoveBody(gameObject().GetComponent<engine::Rigidbody>());
    transform().SetParent(orgParent.get(), false);
    transform().SetLocalPosition(myLocalPosition);
    transform().SetLocalEulerAngles(myLocalEulerAngles);
    GeneralMethods::ChangeLayer(gameObject(), Layers::Default, ifChangeChildrenLayer);
    Picked = false;
    heldBy_ = "none";
    OnDropped.Invoke();
    gameObject().SetTag(Tags::Pickable);
    engine::Trace::Emit(
        "drop", engine::JsonObject().Str("hand", hand).Str("object", gameObject().name()).Str("how", "put back"));
}

}  // namespace salon
