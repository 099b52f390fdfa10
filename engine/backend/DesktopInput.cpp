#include "engine/backend/DesktopInput.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DesktopInput::MouseButton(Button button, bool down, Vec2 position) {
    mouse_ = position;
    if (button == Button::Left) {
        if (down && !left_) {
            // The mouse takes a finger id of its own only while it is down,
            // so with no touch on the screen it is finger 0.
            if (!fingerWasDown_) mouseId_ = FreeFingerId();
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
    for (auto& t : touches_)
        if (t.down) {
            t.down = false;
            t.cancelled = true;
        }
    // Controllers are not heard while the window is in the background, so
    // what they held would stay held.
    for (auto& p : pads_) {
        for (float& a : p.axes) a = 0;
        p.keys.clear();
    }
}

int DesktopInput::FreeFingerId() const {
    const bool mouseShown = left_ || fingerWasDown_ || leftPressedThisFrame_;
    for (int id = 0;; ++id) {
        bool used = std::any_of(touches_.begin(), touches_.end(), [id](const TouchFinger& t) { return t.id == id; });
        if (mouseShown && (id == mouseId_ || (pinch_ && id == mouseId_ + 1))) used = true;
        if (!used) return id;
    }
}

DesktopInput::TouchFinger* DesktopInput::FindTouch(int64_t device, int64_t finger) {
    for (auto& t : touches_)
        if (t.device == device && t.finger == finger && t.down) return &t;
    return nullptr;
}

void DesktopInput::TouchDown(int64_t device, int64_t finger, Vec2 position) {
    if (TouchFinger* t = FindTouch(device, finger)) {
        t->position = position;
        return;
    }
    touches_.push_back({device, finger, FreeFingerId(), position, true});
}

void DesktopInput::TouchMove(int64_t device, int64_t finger, Vec2 position) {
    // A finger first heard of moving (it came down while the window was
    // busy elsewhere) begins where it is.
    TouchDown(device, finger, position);
}

void DesktopInput::TouchUp(int64_t device, int64_t finger, Vec2 position) {
    if (TouchFinger* t = FindTouch(device, finger)) {
        t->position = position;
        t->down = false;
    }
}

void DesktopInput::AddTouches(InputFrame& f) {
    for (const auto& t : touches_) f.fingers.push_back({t.id, t.position, !t.down && !t.cancelled, t.cancelled});
    // A lifted finger is reported once, in the frame it left.
    std::erase_if(touches_, [](const TouchFinger& t) { return !t.down; });
}

DesktopInput::Pad& DesktopInput::PadOf(int pad) {
    for (auto& p : pads_)
        if (p.id == pad) return p;
    pads_.push_back({pad});
    return pads_.back();
}

void DesktopInput::PadAxisMoved(int pad, PadAxis axis, float value) {
    const int i = static_cast<int>(axis);
    if (i < 0 || i >= static_cast<int>(PadAxis::Count)) return;
    PadOf(pad).axes[i] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void DesktopInput::PadButton(int pad, int key, bool down) {
    auto& keys = PadOf(pad).keys;
    auto it = std::find(keys.begin(), keys.end(), key);
    if (down && it == keys.end()) keys.push_back(key);
    if (!down && it != keys.end()) keys.erase(it);
}

void DesktopInput::PadRemoved(int pad) {
    std::erase_if(pads_, [pad](const Pad& p) { return p.id == pad; });
}

void DesktopInput::AddPads(InputFrame& f) const {
    if (pads_.empty()) return;
    static const char* const kNames[] = {kAxisPadLeftX,       kAxisPadLeftY,       kAxisPadRightX,
                                         kAxisPadRightY,      kAxisPadLeftTrigger, kAxisPadRightTrigger};
    const float zone = std::clamp(padDeadZone, 0.0f, 0.95f);
    for (int i = 0; i < static_cast<int>(PadAxis::Count); ++i) {
        float sum = 0;
        for (const auto& p : pads_) sum += p.axes[i];
        sum = std::clamp(sum, -1.0f, 1.0f);
        // Past the dead zone the stick's travel is stretched back to the full range.
        const float past = std::max(0.0f, std::fabs(sum) - zone) / (1.0f - zone);
        f.axes.emplace_back(kNames[i], std::copysign(past, sum));
    }
    for (const auto& p : pads_)
        for (int k : p.keys)
            if (std::find(f.keysHeld.begin(), f.keysHeld.end(), k) == f.keysHeld.end()) f.keysHeld.push_back(k);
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
        f.fingers.push_back({mouseId_, pressAt_ + spread, lifted, false});
        f.fingers.push_back({mouseId_ + 1, pressAt_ - spread, lifted, false});
    } else {
        f.fingers.push_back({mouseId_, mouse_, lifted, false});
    }
    fingerWasDown_ = shown;
    if (lifted) pinch_ = false;
}

InputFrame DesktopInput::TakeFrame() {
    InputFrame f;
    AddTouches(f);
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

    // While a text field is edited the letters and arrows are text and
    // caret keys, not walking.
    float h = 0, v = 0;
    if (!Input::textEditing()) {
        if (Held('d') || Held(kKeyRight)) h += 1;
        if (Held('a') || Held(kKeyLeft)) h -= 1;
        if (Held('w') || Held(kKeyUp)) v += 1;
        if (Held('s') || Held(kKeyDown)) v -= 1;
    }
    f.axes.emplace_back("Horizontal", h);
    f.axes.emplace_back("Vertical", v);
    f.axes.emplace_back("Mouse X", rightDelta_.x * mouseAxisScale);
    f.axes.emplace_back("Mouse Y", rightDelta_.y * mouseAxisScale);
    f.axes.emplace_back("TouchPad1", rightDelta_.x * mouseAxisScale);
    rightDelta_ = {};

    f.keysHeld = keys_;
    AddPads(f);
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
