/*
 * Turns what a player means to do (look at a point, walk to a spot, tap a button) into two touch
 * fingers and the joystick axes. The calls made during a frame only store state; Feed then sends
 * it as one input frame and moves the running tap on. Looking and walking are feedback loops: the
 * caller passes the current eye, feet and angles again on each frame and gets true once the goal
 * is met.
 */
#include "app/autoplay/Fingers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace salon {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kLookFinger = 1;
constexpr int kTapFinger = 2;
constexpr long long kLookAgainFrames = 30;
constexpr float kLookDegreesPerPixel = 0.15f;  // the look pad's axis times the walker's look speed

float Deg(float rad) { return rad * engine::kRad2Deg; }

}  // namespace

float Wrap180(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

engine::GameObject* Fingers::Named(const char* name) {
    Seen& seen = named_[name];
    // The default missedAt of -1000 lets the first search through at frame 0; after a miss the
    // next one waits 30 frames.
    if (!seen.object && frames_ - seen.missedAt >= kLookAgainFrames) {
        seen.object = engine_.Find(name);
        if (!seen.object) seen.missedAt = frames_;
    }
    return seen.object.get();
}

bool Fingers::Shown(const char* name) {
    engine::GameObject* o = Named(name);
    return o && o->activeInHierarchy();
}

void Fingers::Tap(const Vec2& at) {
    if (tapFrames_ > 0) return;
    tapAt_ = at;
    tapFrames_ = 2;
}

bool Fingers::TapButton(const char* name) {
    engine::GameObject* o = Named(name);
    if (!o || !o->activeInHierarchy() || tapFrames_ > 0) return false;
    auto* rt = o->GetComponent<engine::RectTransform>();
    if (!rt) return false;
    const engine::Rect r = rt->screenRect();
    Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    return true;
}

bool Fingers::LookAt(const Vec3& eye, float yaw, float pitch, const Vec3& point, float tolerance) {
    const Vec3 d = point - eye;
    const float horiz = std::sqrt(d.x * d.x + d.z * d.z);
    // Wrapped so that the view turns the short way: from yaw 170 to a target at -170 the error is
    // 20, not -340.
    const float ey = Wrap180(Deg(std::atan2(d.x, d.z)) - yaw);
    const float ep = Deg(std::atan2(-d.y, std::max(horiz, 1e-3f))) - pitch;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    if (!look_.down) {
        look_.down = true;
        look_.pos = {w * 0.66f, h * 0.55f};
    } else {
        // Each frame drags off about 60% of the error: 10 degrees is 66.7 pixels, so the finger
        // moves 40. The clamp limits large turns.
        const float dx = std::clamp(ey / kLookDegreesPerPixel * 0.6f, -60.0f, 60.0f);
        const float dy = std::clamp(-ep / kLookDegreesPerPixel * 0.6f, -40.0f, 40.0f);
        const Vec2 next{look_.pos.x + dx, look_.pos.y + dy};
        // Near the pad's edge the finger is lifted and put back down.
        if (next.x < w * 0.42f || next.x > w * 0.9f || next.y < h * 0.32f || next.y > h * 0.8f) look_.down = false;
        else look_.pos = next;
    }
    // Judged by the angles passed in, before this frame's drag takes effect.
    return std::fabs(ey) < tolerance && std::fabs(ep) < tolerance;
}

bool Fingers::WalkTo(const Vec3& feet, float yaw, const Vec3& spot, float within) {
    Vec3 d = spot - feet;
    d.y = 0;
    const float dist = d.magnitude();
    axes_.clear();
    if (dist < within) return true;
    // The stick is in the body's frame: forward and sideways.
    const float r = Wrap180(Deg(std::atan2(d.x, d.z)) - yaw) * engine::kDeg2Rad;
    // Full speed from 0.6 away, half at 0.3, and at least a quarter so that the approach does not
    // stall.
    const float speed = std::clamp(dist / 0.6f, 0.25f, 1.0f);
    axes_ = {{"Horizontal", std::sin(r) * speed}, {"Vertical", std::cos(r) * speed}};
    return false;
}

void Fingers::Feed() {
    ++frames_;
    engine::InputFrame f;
    if (look_.down) f.fingers.push_back({kLookFinger, look_.pos, false, false});
    if (tapFrames_ == 2) f.fingers.push_back({kTapFinger, tapAt_, false, false});
    if (tapFrames_ == 1) f.fingers.push_back({kTapFinger, tapAt_, true, false});
    if (tapFrames_ > 0) --tapFrames_;
    f.axes = axes_;
    engine::Input::Feed(f);
}

}  // namespace salon
