#pragma once
// Turns desktop mouse and keyboard events into the touch-screen input the
// game reads: the left button is finger 0; Ctrl or Shift with a left drag,
// or the mouse wheel, makes a two-finger pinch about the press point; W A S D
// and the arrows drive the "Horizontal" and "Vertical" axes; a right drag
// drives "Mouse X", "Mouse Y" and the camera touch pad "TouchPad1". Free of
// SDL, so the gestures can be tested alone.

#include <string>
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
    // Lose every held key and button (the window lost focus).
    void ReleaseAll();

    // The frame to feed for this tick; clears the per-frame parts.
    InputFrame TakeFrame();

    // Pixels a pinch starts apart, and how far one wheel step spreads it.
    float pinchStartSpread = 100.0f;
    float wheelPinchStep = 24.0f;
    // Axis units per pixel of right-drag.
    float mouseAxisScale = 0.1f;

private:
    bool Held(int key) const;
    void AddFingers(InputFrame& f);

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
};

}  // namespace engine
