/*
 * Turns a controller's state into virtual fingers and axes that go into the shared input, where a
 * touch's would arrive. Each Update first settles whether the controller or the screen is in
 * charge, then ends a pending tap, then checks for a change of barber mode, and only then runs the
 * walking or the barber half. Both halves press buttons through one tap finger with a countdown,
 * so one tap is under way at a time. Held fingers and axes are handed back when a touch takes
 * over, the mode changes or the component is disabled.
 */
#include "content/PadControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "src/interaction/platform/FirstPersonController.h"

namespace salon::content {

using engine::Input;
using engine::Vec2;

namespace {

constexpr const char* kPadAxes[] = {engine::kAxisPadLeftX,  engine::kAxisPadLeftY,       engine::kAxisPadRightX,
                                    engine::kAxisPadRightY, engine::kAxisPadLeftTrigger, engine::kAxisPadRightTrigger};

// A control without a Selectable passes on being active alone. One without a RectTransform fails,
// which lets Centre use the RectTransform unchecked after this test.
bool Shown(const engine::GameObject* o) {
    if (!o || !o->activeInHierarchy() || !o->GetComponent<engine::RectTransform>()) return false;
    const auto* s = o->GetComponent<engine::Selectable>();
    return !s || s->IsInteractable();
}
bool Shown(const engine::Button* b) { return b && Shown(&b->gameObject()); }

// The middle of a control on the screen.
Vec2 Centre(const engine::GameObject& o) {
    const engine::Rect r = o.GetComponent<engine::RectTransform>()->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

bool AnyPadKey() {
    // Steps through the codes in between, so the pad keys must stay one unbroken run from A to
    // Right.
    for (int k = engine::kKeyPadA; k <= engine::kKeyPadRight; ++k)
        if (Input::GetKey(k)) return true;
    return false;
}

}  // namespace

void PadControls::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    // A controller is in use from its first push on, and a finger on the
    // screen hands the play back to the screen's own controls.
    bool pushed = AnyPadKey();
    for (const char* axis : kPadAxes) pushed |= Input::GetAxis(axis) != 0.0f;
    bool touched = false;
    // Only ids below kPickLeftFinger count; otherwise the fingers put down here would take the
    // play away from the controller.
    for (const engine::Touch& t : Input::touches())
        touched |= t.fingerId < kPickLeftFinger && t.phase == engine::TouchPhase::Began;
    const bool was = inUse_;
    // The touch is tested first, so it wins when both arrive in the same frame.
    if (touched) inUse_ = false;
    else if (pushed) inUse_ = true;
    if (was && !inUse_) LetGo();
    if (joystick && joystick->activeSelf() == inUse_) joystick->SetActive(!inUse_);

    // A tap is a finger put down for one frame on the control and lifted on
    // the next, as a touch makes it.
    if (tapFrames_ > 0 && --tapFrames_ == 0) Input::LiftVirtualFinger(kTapFinger);

    const bool barber = inBarberMode && inBarberMode();
    if (barber != barber_) {
        // Walking alone releases the pick fingers and its axes, and Barber alone the tool finger,
        // so whatever is held must go before the other half takes over.
        LetGo();
        barber_ = barber;
        at_ = {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    }
    // Comes before the return below, so the drawn finger also vanishes when a touch takes over.
    ShowPointer(inUse_ && barber_);
    if (!inUse_) return;

    if (Input::GetKeyDown(engine::kKeyPadStart)) Tap(Shown(resume.get()) ? resume.get() : pause.get());
    if (barber_) Barber(dt);
    else Walking(dt);
}

void PadControls::Walking(float dt) {
    SetAxes("Horizontal", "Vertical", {Input::GetAxis(engine::kAxisPadLeftX), Input::GetAxis(engine::kAxisPadLeftY)},
            walkSet_);
    // The look pad's axes are pixels of finger travel this frame; the
    // stick's turn rate is made into as many.
    const FirstPersonController* w = walker.get();
    // Degrees wanted this frame, divided by the walker's degrees per pixel. With 140 here, 0.5 on
    // the walker and a 0.02 s frame, full stick gives 140 / 0.5 * 0.02 = 5.6 pixels. A missing
    // walker or a zero speed divides by 1 instead.
    const float turn = lookSpeed / (w && w->lookSpeed > 0 ? w->lookSpeed : 1.0f) * dt;
    SetAxes("TouchPad1", "TouchPad2",
            Vec2{Input::GetAxis(engine::kAxisPadRightX), Input::GetAxis(engine::kAxisPadRightY)} * turn, lookSet_);

    HoldOn(kPickLeftFinger, pickLeft.get(), Input::GetKey(engine::kKeyPadLeftShoulder));
    HoldOn(kPickRightFinger, pickRight.get(), Input::GetKey(engine::kKeyPadRightShoulder));
    // Convert gets the press only when no confirm control shows, so A never reaches past a waiting
    // panel.
    if (Input::GetKeyDown(engine::kKeyPadA) && !Confirm()) Tap(convert.get());
    if (Input::GetKeyDown(engine::kKeyPadX)) TapFirst(xControls);
    if (Input::GetKeyDown(engine::kKeyPadY)) TapFirst(yControls);
    if (Input::GetKeyDown(engine::kKeyPadB)) TapFirst(backControls);
}

void PadControls::Barber(float dt) {
    if (Input::GetKeyDown(engine::kKeyPadA)) Confirm();
    if (Input::GetKeyDown(engine::kKeyPadB)) Tap(exitBarber.get());
    if (Input::GetKeyDown(engine::kKeyPadX)) Tap(done.get());
    if (Input::GetKeyDown(engine::kKeyPadY)) Tap(switchHand.get());
    if (Input::GetKeyDown(engine::kKeyPadLeftShoulder)) Tap(sideLeft.get());
    if (Input::GetKeyDown(engine::kKeyPadRightShoulder)) Tap(sideRight.get());

    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const Vec2 stick{Input::GetAxis(engine::kAxisPadRightX), Input::GetAxis(engine::kAxisPadRightY)};
    // Both axes scale by the height, so the finger moves equally fast across and up: 0.6 * 1000
    // pixels * 0.02 s is 12 pixels a frame.
    at_ = at_ + stick * (pointerSpeed * h * dt);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the screen has no size.
    at_ = {std::clamp(at_.x, 0.0f, std::max(0.0f, w - 1)), std::clamp(at_.y, 0.0f, std::max(0.0f, h - 1))};

    const float trigger = Input::GetAxis(engine::kAxisPadRightTrigger);
    // Pressing needs more than 0.5 and releasing less than 0.3, so a trigger wavering around 0.4
    // keeps its state instead of dropping the tool.
    if (!toolDown_ && trigger > 0.5f) {
        // Pressed while the tool in hand rests, the finger takes the tool
        // where it is, and the stroke goes on from there.
        if (Vec2 rest; restingTool && restingTool(rest)) at_ = rest;
        toolDown_ = true;
    } else if (toolDown_ && trigger < 0.3f) {
        toolDown_ = false;
        Input::LiftVirtualFinger(kToolFinger);
    }
    if (toolDown_) Input::SetVirtualFinger(kToolFinger, at_);

    // The left stick circles the head, as a finger dragged beside it does.
    const Vec2 circle{Input::GetAxis(engine::kAxisPadLeftX), Input::GetAxis(engine::kAxisPadLeftY)};
    // The orbit waits while the tool is down, so the view does not turn under a stroke.
    if (orbitBy && !toolDown_ && (circle.x != 0 || circle.y != 0))
        orbitBy(circle.x * orbitSpeed * dt, circle.y * orbitSpeed * dt);

    if (pointer) {
        engine::RectTransform& rt = *pointer;
        const engine::RectTransform* area = rt.transform().parent()
                                                ? rt.transform().parent()->gameObject().GetComponent<engine::RectTransform>()
                                                : nullptr;
        if (area && area->rect().width > 0) {
            const engine::Rect r = area->screenRect();
            // Screen pixels per unit of the parent's layout. At k = 0.5, a finger 100 pixels from
            // the parent's corner lands 200 units from it.
            const float k = r.width / area->rect().width;
            rt.SetAnchors({0, 0}, {0, 0});
            rt.anchoredPosition = (at_ - Vec2{r.x, r.y}) * (1.0f / k);
        }
    }
}

void PadControls::Tap(engine::Button* button) { Tap(button ? &button->gameObject() : nullptr); }

void PadControls::Tap(engine::GameObject* control) {
    // A tap asked for while another is under way is dropped, not queued.
    if (!Shown(control) || tapFrames_ > 0) return;
    Input::SetVirtualFinger(kTapFinger, Centre(*control));
    // The next Update brings this to 1 and the one after to 0, which lifts the finger.
    tapFrames_ = 2;
}

bool PadControls::TapFirst(const std::vector<engine::Ref<engine::GameObject>>& controls) {
    for (const auto& c : controls)
        if (Shown(c.get())) {
            Tap(c.get());
            // True means a control showed, even if Tap dropped the press.
            return true;
        }
    return false;
}

// Called every frame: a held finger follows its button if that moves, and lifts as soon as the
// button stops showing.
void PadControls::HoldOn(int finger, engine::Button* button, bool held) {
    if (held && Shown(button)) Input::SetVirtualFinger(finger, Centre(button->gameObject()));
    else if (Input::HasVirtualFinger(finger)) Input::LiftVirtualFinger(finger);
}

// The flag remembers that this stick set the axes, so they are cleared once when it rests and left
// alone from then on.
void PadControls::SetAxes(const char* x, const char* y, Vec2 value, bool& set) {
    if (value.x != 0.0f || value.y != 0.0f) {
        Input::SetVirtualAxis(x, value.x);
        Input::SetVirtualAxis(y, value.y);
        set = true;
    } else if (set) {
        Input::ClearVirtualAxis(x);
        Input::ClearVirtualAxis(y);
        set = false;
    }
}

void PadControls::LetGo() {
    // A zero value sends SetAxes down its clearing branch, which does nothing if the axes were not
    // set.
    SetAxes("Horizontal", "Vertical", {}, walkSet_);
    SetAxes("TouchPad1", "TouchPad2", {}, lookSet_);
    for (int finger : {kPickLeftFinger, kPickRightFinger, kToolFinger})
        if (Input::HasVirtualFinger(finger)) Input::LiftVirtualFinger(finger);
    toolDown_ = false;
}

void PadControls::ShowPointer(bool show) {
    if (pointer && pointer->gameObject().activeSelf() != show) pointer->gameObject().SetActive(show);
}

void PadControls::OnDisable() {
    LetGo();
    ShowPointer(false);
}

}  // namespace salon::content
