/*
 * Turns touches into an orbit pose in three steps each frame: the drag eases the rotation, the
 * pinch eases the distance, and the camera is then placed from both around the target. The steps
 * share the rotation and distance fields, which are seeded from the camera's current pose on
 * enable and again at start.
 */
#include "src/hair/CameraMovement.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace salon {

using engine::Quat;
using engine::Vec3;

// A single wrap is enough because the clamp follows: with limits of -80 and 80, 725 becomes 365
// and then 80.
float CameraMovement::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return engine::Clamp(angle, min, max);
}

void CameraMovement::OnEnable() { Init(); }

void CameraMovement::Start() { Init(); }

void CameraMovement::Init() {
    engine::Transform& cam = transform();
    if (!target) {
        engine::GameObject* point = gameObject().engine().CreateObject("Cam Target");
        // Uses the configured distance before it is overwritten below by the measured one. Later
        // calls keep this target.
        point->transform().SetPosition(cam.position() + cam.forward() * distance);
        target = &point->transform();
    }
    distance = Vec3::Distance(cam.position(), target->position());
    currentDistance = maxDistance;
    desiredDistance = distance;
    position = cam.position();
    rotation = currentRotation = desiredRotation = cam.rotation();
    // The orbit carries on from where the camera looks: its own heading and
    // tilt, signed. Unsigned angles between axes would read a view from the
    // customer's right (heading 270) as 90, and the first drag after a tool
    // stroke (which switches the orbit off and on) would swing the camera to
    // the other side of the head.
    const Vec3 f = cam.forward();
    xDeg = std::atan2(f.x, f.z) * engine::kRad2Deg;
    // Positive tilt looks down: a forward y of -0.5 gives 30 degrees. The clamp keeps rounding
    // from pushing asin out of its domain, which would give NaN.
    yDeg = std::asin(engine::Clamp(-f.y, -1.0f, 1.0f)) * engine::kRad2Deg;
}

void CameraMovement::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    Rotate(dt);
    Zoom(dt);
    if (Move()) OnMoved.Invoke();
}

void CameraMovement::Rotate(float dt) {
    engine::Transform& cam = transform();
    if (engine::Input::touchCount() == 1) {
        const engine::Touch& t = engine::Input::GetTouch(0);
        if (t.phase == engine::TouchPhase::Moved) {
            xDeg += t.deltaPosition.x * xSpeed * dt;
            yDeg -= t.deltaPosition.y * ySpeed * dt;
            yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
            desiredRotation = Quat::Euler(yDeg, xDeg, 0.0f);
            currentRotation = cam.rotation();
            rotation = Quat::Lerp(currentRotation, desiredRotation, dt * zoomDampening);
            cam.SetRotation(rotation);
        } else if (t.phase == engine::TouchPhase::Began) {
            // A new touch drops whatever turn was still being eased in, so the camera stops under
            // the finger.
            desiredRotation = cam.rotation();
        }
    }
    // Runs without a touch too, so the turn glides on after the finger lifts.
    if (Quat::Angle(cam.rotation(), desiredRotation) > 0.0f) {
        rotation = Quat::Lerp(cam.rotation(), desiredRotation, dt * zoomDampening);
        cam.SetRotation(rotation);
    }
}

void CameraMovement::Zoom(float dt) {
    if (engine::Input::touchCount() != 2) return;
    const engine::Touch& a = engine::Input::GetTouch(0);
    const engine::Touch& b = engine::Input::GetTouch(1);
    const float now = engine::Vec2::Distance(a.position, b.position);
    const float before = engine::Vec2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    // Spreading the fingers brings the camera closer, in steps proportional to the distance: from
    // 200 to 300 apart, at distance 5, rate 40 and dt 0.02, the change is -0.4, giving 4.6.
    desiredDistance += (before - now) * dt * static_cast<float>(zoomRate) * std::fabs(desiredDistance) * 0.001f;
    desiredDistance = engine::Clamp(desiredDistance, minDistance, maxDistance);
    currentDistance = engine::Lerp(currentDistance, desiredDistance, dt * zoomDampening);
}

bool CameraMovement::Move() {
    engine::Transform* t = target.get();
    if (!t) {
        engine::Log::WarningOnce("CameraMovement on '" + gameObject().name() +
                                 "': its target is gone; the camera holds");
        return false;
    }
    // Backs away from the target along the view direction. The offset is subtracted, so a positive
    // y lowers the camera.
    position = t->position() - (rotation * Vec3::forward() * currentDistance + targetOffset);
    transform().SetPosition(position);
    return true;
}

}  // namespace salon
