#pragma once
// A game controller playing as a finger would, in the salon and the kitchen. Walking, the left
// stick walks and the right stick turns the view; the shoulder buttons hold
// a finger on each hand's pick button, A taps the convert button and Start
// the pause button (or, paused, the resume button). Wherever a panel or an
// overlay waits for a tap (tap to start, a note, the results), A taps its
// button, the first of `confirm` that shows; X, Y and B walking tap the
// first shown of `xControls`, `yControls` and `backControls` (the kitchen's
// knobs and doors, the way back). In barber mode a finger
// drawn on the screen follows the right stick and the right trigger presses
// it: pressed while the tool in hand rests, it takes the tool, and the stick
// then draws the stroke. The left stick orbits the head, the shoulders turn
// to the next side, B leaves, X hands in, Y switches hands.
//
// Every press is a finger on a control the player sees, so a controller
// reaches exactly what a touch reaches. While a controller is in use the
// on-screen joystick hides; a touch brings it back.

#include <vector>

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace salon {
class FirstPersonController;
}  // namespace salon

namespace salon::content {

class PadControls : public engine::Component {
public:
    // Fingers a controller puts down; well above any a screen gives.
    static constexpr int kPickLeftFinger = 40, kPickRightFinger = 41, kTapFinger = 42, kToolFinger = 43;

    engine::Ref<FirstPersonController> walker;
    // The scene's barber mode, when it has one: whether it is on, where the
    // tool in hand rests on the screen (false while it is away from its
    // rest), and a turn of the orbit about the head by degrees across and up.
    std::function<bool()> inBarberMode;
    std::function<bool(engine::Vec2&)> restingTool;
    std::function<void(float, float)> orbitBy;
    engine::Ref<engine::GameObject> joystick;
    engine::Ref<engine::Button> pickLeft, pickRight, convert, pause, resume;
    engine::Ref<engine::Button> exitBarber, sideLeft, sideRight, done, switchHand;
    engine::Ref<engine::RectTransform> pointer;  // the finger drawn in barber mode
    std::vector<engine::Ref<engine::GameObject>> confirm, xControls, yControls, backControls;

    float lookSpeed = 140.0f;     // degrees a second at full stick
    float orbitSpeed = 90.0f;     // degrees a second at full stick
    float pointerSpeed = 0.6f;    // screen heights a second at full stick

    bool inUse() const { return inUse_; }
    engine::Vec2 pointerPosition() const { return at_; }

    void Update() override;
    void OnDisable() override;

private:
    void Walking(float dt);
    void Barber(float dt);
    void Tap(engine::Button* button);
    void Tap(engine::GameObject* control);
    // Taps the first control of `confirm` that shows; false when none does.
    bool Confirm() { return TapFirst(confirm); }
    bool TapFirst(const std::vector<engine::Ref<engine::GameObject>>& controls);
    void HoldOn(int finger, engine::Button* button, bool held);
    // Both axes of a stick, handed back to the input source once it rests.
    void SetAxes(const char* x, const char* y, engine::Vec2 value, bool& set);
    void LetGo();
    void ShowPointer(bool show);

    bool inUse_ = false;
    bool barber_ = false;
    bool walkSet_ = false, lookSet_ = false;
    bool toolDown_ = false;
    int tapFrames_ = 0;
    engine::Vec2 at_;
};

}  // namespace salon::content
