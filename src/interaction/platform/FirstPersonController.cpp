#include "src/interaction/platform/FirstPersonController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "src/common/Layers.h"

namespace salon {

using engine::Quat;
using engine::Vec3;

namespace {
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
// Height above the feet from which walls are probed.
constexpr float kProbeHeight = 0.5f;
}  // namespace

void FirstPersonController::Awake() {
    Layers::Register();
    collisionMask &= ~((1u << Layers::kCamera1) | (1u << Layers::kCamera2));
    yaw_ = transform().eulerAngles().y;
    if (engine::Transform* cam = cameraTransform.get()) {
        float p = cam->localEulerAngles().x;
        pitch_ = p > 180.0f ? p - 360.0f : p;
    }
}

void FirstPersonController::SetRotation(const Quat& rotation) {
    yaw_ = rotation.eulerAngles().y;
    transform().SetRotation(Quat::Euler(0.0f, yaw_, 0.0f));
}

void FirstPersonController::Update() {
    const float dt = engine::Time::deltaTime();
    if (!holdCamera) {
        yaw_ = engine::WrapAngle(yaw_ + Finite(engine::Input::GetAxis(lookXAxis)) * lookSpeed);
        pitch_ = engine::Clamp(pitch_ - Finite(engine::Input::GetAxis(lookYAxis)) * lookSpeed, minPitch, maxPitch);
        transform().SetRotation(Quat::Euler(0.0f, yaw_, 0.0f));
        if (engine::Transform* cam = cameraTransform.get()) cam->SetLocalRotation(Quat::Euler(pitch_, 0.0f, 0.0f));
    }
    if (!(dt > 0.0f)) return;

    Vec3 stick{Finite(engine::Input::GetAxis(horizontalAxis)), 0.0f, Finite(engine::Input::GetAxis(verticalAxis))};
    if (stick.sqrMagnitude() > 1.0f) stick = stick.normalized();
    // The body gathers speed and brakes over a few frames rather than
    // jumping to the stick's speed and stopping dead, so a short push does
    // not overshoot; braking is quicker than speeding up.
    const Vec3 target = Quat::Euler(0.0f, yaw_, 0.0f) * stick * walkSpeed;
    const float rate = target.sqrMagnitude() >= velocity_.sqrMagnitude() ? acceleration : braking;
    velocity_ = rate > 0.0f ? Vec3::Lerp(velocity_, target, 1.0f - std::exp(-rate * dt)) : target;
    if (velocity_.sqrMagnitude() < 1e-6f && target.sqrMagnitude() == 0.0f) velocity_ = Vec3::zero();
    const Vec3 move = velocity_ * dt;
    if (move.sqrMagnitude() > 0.0f) transform().SetPosition(KeepClear(Slide(transform().position(), move)));
    KeepOnFloor(dt);
}

Vec3 FirstPersonController::Slide(const Vec3& from, const Vec3& move) const {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(gameObject().engine());
    if (!physics) return from + move;
    const Vec3 probe = from + Vec3::up() * kProbeHeight;
    auto blocked = [&](const Vec3& m, engine::RaycastHit& hit) {
        const float len = m.magnitude();
        if (len < 1e-6f) return false;
        return physics->Raycast({probe, m / len}, len + radius, hit, collisionMask, false);
    };
    engine::RaycastHit hit;
    if (!blocked(move, hit)) return from + move;
    // Along the wall: what is left of the move once its push into the wall is removed.
    Vec3 n{hit.normal.x, 0.0f, hit.normal.z};
    n = n.normalized();
    Vec3 along = Vec3::ProjectOnPlane(move, n);
    // Stop where the body is a radius from the wall, measured square to it.
    const Vec3 dir = move.normalized();
    const float facing = std::fmax(-Vec3::Dot(dir, n), 1e-3f);
    const float room = std::fmax(hit.distance - radius / facing, 0.0f);
    const Vec3 approach = dir * room;
    engine::RaycastHit second;
    if (along.sqrMagnitude() > 1e-10f && !blocked(along, second)) return from + approach + along;
    return from + approach;
}

Vec3 FirstPersonController::KeepClear(Vec3 at) const {
    // A ray along the move misses a wall met at a glancing angle; feeling
    // around the body in eight directions pushes it back out to its radius.
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(gameObject().engine());
    if (!physics) return at;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45.0f * engine::kDeg2Rad;
        const Vec3 dir{std::sin(a), 0.0f, std::cos(a)};
        engine::RaycastHit hit;
        if (!physics->Raycast({at + Vec3::up() * kProbeHeight, dir}, radius, hit, collisionMask, false)) continue;
        Vec3 n{hit.normal.x, 0.0f, hit.normal.z};
        n = n.normalized();
        const float facing = -Vec3::Dot(dir, n);
        if (facing <= 1e-3f) continue;
        at += n * ((radius - hit.distance) * facing);
    }
    return at;
}

void FirstPersonController::KeepOnFloor(float dt) {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(gameObject().engine());
    const Vec3 feet = transform().position();
    engine::RaycastHit hit;
    // From a step's height above the feet, straight down.
    if (!physics || !physics->Raycast({feet + Vec3::up() * stepOffset, Vec3::down()}, engine::kInfiniteDistance, hit,
                                      collisionMask, false)) {
        // Nothing below at all: stay at this height rather than fall for ever.
        fallSpeed_ = 0.0f;
        return;
    }
    const float floorY = hit.point.y;
    if (feet.y - floorY <= stepOffset * 0.5f + 1e-4f) {
        fallSpeed_ = 0.0f;
        transform().SetPosition({feet.x, floorY, feet.z});
        return;
    }
    fallSpeed_ += gravity * dt;
    const float y = std::fmax(floorY, feet.y - fallSpeed_ * dt);
    if (y == floorY) fallSpeed_ = 0.0f;
    transform().SetPosition({feet.x, y, feet.z});
}

}  // namespace salon
