#pragma once
// Turns desktop events into the touch-screen input the game reads. A touch
// screen's fingers are touches with ids from 0 up, the lowest free one for
// each new finger, several at once. The mouse stands in for a finger when no
// touch happens: the left button is finger 0 (or the lowest id free while
// fingers touch); Ctrl or Shift with a left drag, or the mouse wheel, makes a
// two-finger pinch about the press point. W A S D and the arrows drive the
// "Horizontal" and "Vertical" axes (not while a text field is being edited:
// then they are text and caret keys); a right drag drives "Mouse X",
// "Mouse Y" and the camera touch pad "TouchPad1". Game controllers give the pad axes
// and keys (engine/input/Input.h). Free of SDL, so the gestures can be
// tested alone.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

class DesktopInput {
public:
    enum class Button { Left, Right, Middle };

    // Positions are screen pixels from the bottom-left corner.
    void MouseButton(Button button, bool down, Vec2 position);
    void MouseMove(Vec2 position);
    void Wheel(float steps);
    void Key(int key, bool down);
    void Text(const std::string& utf8);
    void Resize(int width, int height);
    void Quit() { quit_ = true; }
    // Lose every held key and button (the window lost focus); fingers on a
    // touch screen are cancelled.
    void ReleaseAll();
    // Whether the window has the keyboard; a window starts with it.
    void Focus(bool focused) { focused_ = focused; }
    bool focused() const { return focused_; }
    // F11 or Alt+Enter: asks once for full screen to be toggled.
    void AskFullScreenToggle() { fullScreenToggle_ = true; }
    bool TakeFullScreenToggle() { return std::exchange(fullScreenToggle_, false); }

    // A touch screen's finger, by the system's device and finger ids.
    void TouchDown(int64_t device, int64_t finger, Vec2 position);
    void TouchMove(int64_t device, int64_t finger, Vec2 position);
    void TouchUp(int64_t device, int64_t finger, Vec2 position);
    int touchCount() const { return static_cast<int>(touches_.size()); }

    // Game controllers, by the system's id for each; `value` in -1..1 with
    // up positive (triggers 0..1), before the dead zone.
    enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
    void PadAxisMoved(int pad, PadAxis axis, float value);
    void PadButton(int pad, int key, bool down);
    // A controller that went away lets go of everything it held.
    void PadRemoved(int pad);
    // Stick values below this read 0; the rest is stretched back to 0..1.
    float padDeadZone = 0.15f;

    // The frame to feed for this tick; clears the per-frame parts.
    InputFrame TakeFrame();

    // Pixels a pinch starts apart, and how far one wheel step spreads it.
    float pinchStartSpread = 100.0f;
    float wheelPinchStep = 24.0f;
    // Axis units per pixel of right-drag.
    float mouseAxisScale = 0.1f;

private:
    struct TouchFinger {
        int64_t device, finger;
        int id;
        Vec2 position;
        bool down;            // still on the screen
        bool cancelled = false;
    };
    struct Pad {
        int id;
        float axes[static_cast<int>(PadAxis::Count)] = {};
        std::vector<int> keys;
    };
    bool Held(int key) const;
    void AddFingers(InputFrame& f);
    void AddTouches(InputFrame& f);
    void AddPads(InputFrame& f) const;
    int FreeFingerId() const;
    TouchFinger* FindTouch(int64_t device, int64_t finger);
    Pad& PadOf(int pad);

    std::vector<TouchFinger> touches_;
    std::vector<Pad> pads_;
    int mouseId_ = 0;  // the finger id the left button took when pressed

    Vec2 mouse_{};
    bool left_ = false, right_ = false;
    bool leftPressedThisFrame_ = false;  // since the last TakeFrame
    bool pinch_ = false;                 // the left drag is a pinch
    Vec2 pressAt_{};
    Vec2 lastRight_{};
    Vec2 rightDelta_{};
    bool fingerWasDown_ = false;  // the last frame showed a finger down

    // Wheel pinch: a short synthetic gesture played over a few frames.
    float wheelPending_ = 0;
    int wheelStage_ = 0;  // 0 idle, 1 fingers placed, 2 moved
    float wheelSpread_ = 0;
    Vec2 wheelCentre_{};

    std::vector<int> keys_;
    std::string text_;
    float scroll_ = 0;
    int resizeW_ = 0, resizeH_ = 0;
    bool quit_ = false;
    bool focused_ = true;
    bool fullScreenToggle_ = false;
};

}  // namespace engine
