#pragma once
// The input of a player that plays by itself, as a person gives it: a
// finger on the look pad dragged to turn the view, the walking axes of the
// joystick, and taps on buttons where they sit on the screen. Set what the
// fingers do during a frame, then Feed() before the engine steps.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace salon {

class Fingers {
public:
    explicit Fingers(engine::Engine& engine) : engine_(engine) {}

    // An active object by name, looked up once and remembered; one not
    // there is looked for again only every so many frames.
    engine::GameObject* Named(const char* name);
    bool Shown(const char* name);

    // A tap: down this frame, lifted the next; ignored while one is under way.
    void Tap(const engine::Vec2& at);
    bool TapButton(const char* name);
    bool tapping() const { return tapFrames_ > 0; }

    // Turns the view toward a point by dragging the look pad; true when the
    // aim is within `tolerance` degrees.
    bool LookAt(const engine::Vec3& eye, float yaw, float pitch, const engine::Vec3& point, float tolerance);
    void LiftLook() { look_.down = false; }
    // Walks toward a floor point with the joystick; true on arrival.
    bool WalkTo(const engine::Vec3& feet, float yaw, const engine::Vec3& spot, float within);
    void StandStill() { axes_.clear(); }

    void Feed();

private:
    struct Finger {
        bool down = false;
        engine::Vec2 pos;
    };
    struct Seen {
        engine::Ref<engine::GameObject> object;
        long long missedAt = -1000;
    };
    engine::Engine& engine_;
    Finger look_;
    engine::Vec2 tapAt_;
    int tapFrames_ = 0;  // 2: put down this frame, 1: lift this frame
    std::vector<std::pair<std::string, float>> axes_;
    std::unordered_map<std::string, Seen> named_;
    long long frames_ = 0;
};

float Wrap180(float degrees);

}  // namespace salon
