#include "engine/backend/DesktopInput.h"

#include <algorithm>

namespace engine {

void DesktopInput::MouseButton(Button button, bool down, Vec2 position) {
    mouse_ = position;
    if (button == Button::Left) {
        if (down && !left_) {
            left_ = true;
            leftPressedThisFrame_ = true;
            pressAt_ = position;
            pinch_ = Held(kKeyLeftCtrl) || Held(kKeyRightCtrl) || Held(kKeyLeftShift) || Held(kKeyRightShift);
        } else if (!down && left_) {
            left_ = false;
        }
    } else if (button == Button::Right) {
        right_ = down;
        lastRight_ = position;
    }
}

void DesktopInput::MouseMove(Vec2 position) {
    if (right_) {
        rightDelta_ += position - lastRight_;
        lastRight_ = position;
    }
    mouse_ = position;
}

void DesktopInput::Wheel(float steps) {
    scroll_ += steps;
    wheelPending_ += steps;
}

bool DesktopInput::Held(int key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

void DesktopInput::Key(int key, bool down) {
    if (key == kKeyNone) return;
    auto it = std::find(keys_.begin(), keys_.end(), key);
    if (down && it == keys_.end()) keys_.push_back(key);
    if (!down && it != keys_.end()) keys_.erase(it);
}

void DesktopInput::Text(const std::string& utf8) { text_ += utf8; }

void DesktopInput::Resize(int width, int height) {
    resizeW_ = width;
    resizeH_ = height;
}

void DesktopInput::ReleaseAll() {
    keys_.clear();
    if (left_) MouseButton(Button::Left, false, mouse_);
    right_ = false;
}

void DesktopInput::AddFingers(InputFrame& f) {
    // A press released within the same frame still shows the finger for this
    // frame; it lifts on the next one.
    bool shown = left_ || leftPressedThisFrame_;
    if (!shown && !fingerWasDown_) return;
    bool lifted = !shown;
    if (pinch_) {
        // Two fingers mirror each other about the press point.
        Vec2 spread = Vec2{pinchStartSpread * 0.5f, 0} + (mouse_ - pressAt_);
        f.fingers.push_back({0, pressAt_ + spread, lifted, false});
        f.fingers.push_back({1, pressAt_ - spread, lifted, false});
    } else {
        f.fingers.push_back({0, mouse_, lifted, false});
    }
    fingerWasDown_ = shown;
    if (lifted) pinch_ = false;
}

InputFrame DesktopInput::TakeFrame() {
    InputFrame f;
    AddFingers(f);
    leftPressedThisFrame_ = false;

    // The wheel pinches only while no finger is down, so it never fights a drag.
    if (f.fingers.empty()) {
        if (wheelStage_ == 0 && wheelPending_ != 0) {
            wheelCentre_ = mouse_;
            wheelSpread_ = pinchStartSpread * 0.5f;
            f.fingers.push_back({0, wheelCentre_ + Vec2{wheelSpread_, 0}, false, false});
            f.fingers.push_back({1, wheelCentre_ - Vec2{wheelSpread_, 0}, false, false});
            wheelStage_ = 1;
        } else if (wheelStage_ == 1) {
            wheelSpread_ = std::max(2.0f, wheelSpread_ + wheelPending_ * wheelPinchStep * 0.5f);
            wheelPending_ = 0;
            f.fingers.push_back({0, wheelCentre_ + Vec2{wheelSpread_, 0}, false, false});
            f.fingers.push_back({1, wheelCentre_ - Vec2{wheelSpread_, 0}, false, false});
            wheelStage_ = 2;
        } else if (wheelStage_ == 2) {
            f.fingers.push_back({0, wheelCentre_ + Vec2{wheelSpread_, 0}, true, false});
            f.fingers.push_back({1, wheelCentre_ - Vec2{wheelSpread_, 0}, true, false});
            wheelStage_ = 0;
        }
    } else {
        wheelPending_ = 0;
    }

    float h = 0, v = 0;
    if (Held('d') || Held(kKeyRight)) h += 1;
    if (Held('a') || Held(kKeyLeft)) h -= 1;
    if (Held('w') || Held(kKeyUp)) v += 1;
    if (Held('s') || Held(kKeyDown)) v -= 1;
    f.axes.emplace_back("Horizontal", h);
    f.axes.emplace_back("Vertical", v);
    f.axes.emplace_back("Mouse X", rightDelta_.x * mouseAxisScale);
    f.axes.emplace_back("Mouse Y", rightDelta_.y * mouseAxisScale);
    f.axes.emplace_back("TouchPad1", rightDelta_.x * mouseAxisScale);
    rightDelta_ = {};

    f.keysHeld = keys_;
    f.text = std::move(text_);
    text_.clear();
    f.scroll = scroll_;
    scroll_ = 0;
    f.screenWidth = resizeW_;
    f.screenHeight = resizeH_;
    resizeW_ = resizeH_ = 0;
    f.quit = quit_;
    return f;
}

}  // namespace engine
