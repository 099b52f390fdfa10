// SDL's own events pushed through the backend, as a touch screen, a mouse
// and game controllers give them, and what the game reads of them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/services/Services.h"

using namespace engine;

namespace {

// Feeds SDL events and virtual joystick state to a running engine and checks what comes out
// through Input, Screen, Application, AudioListener and the log. A test queues its input first and
// then steps the engine, because the checks read the state as of the last stepped frame. Several
// events queued before one step therefore share a frame, which some tests use on purpose. The
// fixture owns the engine, the log sink and the list of attached virtual devices, and undoes them
// after each test.
constexpr int kW = 320, kH = 240;

// GoogleTest builds a new fixture for each test, so the engine, the captured log and the device
// list start fresh, while SDL and the engine's static state are shared by the whole process.
class DesktopEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL drops a controller's moves while no window of the process has
        // the keyboard, and the hidden test window never gets it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ServiceSettings s = TestServiceSettings();
        // These tests need a real window and its input, so both are switched on over the test
        // settings, and a null renderer ends the test before its body runs.
        s.display.noRender = false;
        s.display.acceptInput = true;
        s.display.width = kW;
        s.display.height = kH;
        renderer = InstallServices(engine, s).renderer;
        ASSERT_FALSE(renderer->isNull()) << renderer->fallbackReason();
        // The message arrives as a view, so it is copied into a string to be searched later. The
        // lambda holds this, which is why TearDown must remove the sink before the fixture goes
        // away.
        sink = Log::AddSink([this](LogLevel, std::string_view m) { logged.emplace_back(m); });
        Step();
    }
    void TearDown() override {
        // Focus and audio pause are static and would outlive this engine. Resetting them keeps a
        // test that stopped while unfocused from leaving the next one silent.
        Application::SetFocused(true);
        AudioListener::SetPause(false);
        // Only devices still plugged in are listed here; a test that unplugs one itself must also
        // take it off the list.
        for (int index : attached) SDL_JoystickDetachVirtual(index);
        Log::RemoveSink(sink);
        engine.Shutdown();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
    }

    // Coordinates are normalised from 0 to 1 with y running down, as SDL reports touches. The
    // shared default device makes separate calls look like fingers on one screen. SDL_PushEvent
    // copies the event, so a local one is enough.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // Motion and button events use different members of the SDL_Event union, so the type decides
    // which is filled; any type but motion is taken as the left button. Passing SDL_TOUCH_MOUSEID
    // as which marks the event as one SDL made from a touch.
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // Where a normalised touch point lands, in pixels from the bottom-left.
    static Vec2 At(float x, float y) { return {x * (kW - 1), (kH - 1) - y * (kH - 1)}; }

    // Searches by id because a touch's place in the list need not match its id. Gives null when no
    // such finger is present.
    const Touch* TouchWithId(int id) {
        for (const Touch& t : Input::touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }

    // A controller plugged in: SDL's virtual one, with the common layout.
    SDL_Joystick* PlugController() {
        // Attaching gives a device index, which is kept for detaching, while opening gives the
        // handle used to set axes and buttons. The caller closes the handle and must check it for
        // null.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        attached.push_back(index);
        SDL_Joystick* stick = SDL_JoystickOpen(index);
        EXPECT_NE(stick, nullptr) << SDL_GetError();
        return stick;
    }

    Engine engine;
    Renderer* renderer = nullptr;
    std::vector<int> attached;
    std::vector<std::string> logged;
    int sink = 0;
};

TEST_F(DesktopEvents, TouchScreenFingersAreTouchesWithIdsAndPhases) {
    Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL's own id 1001 is not passed on; the game sees the lowest free id, here 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // At(0.25, 0.5) is x = 0.25 * 319 = 79.75 and y = 239 - 119.5 = 119.5.
    EXPECT_NEAR(Input::GetTouch(0).position.x, At(0.25f, 0.5f).x, 0.01f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, At(0.25f, 0.5f).y, 0.01f);

    // A second finger, with the first one moving: two touches at once.
    Finger(SDL_FINGERDOWN, 2002, 0.75f, 0.5f);
    Finger(SDL_FINGERMOTION, 1001, 0.3f, 0.5f);
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    ASSERT_NE(TouchWithId(1), nullptr);
    EXPECT_EQ(TouchWithId(1)->phase, TouchPhase::Began);
    EXPECT_EQ(TouchWithId(0)->phase, TouchPhase::Moved);
    // The move from 0.25 to 0.3 is 0.05 * 319 = 15.95 pixels.
    EXPECT_NEAR(TouchWithId(0)->deltaPosition.x, At(0.3f, 0).x - At(0.25f, 0).x, 0.01f);
    Step();
    EXPECT_EQ(TouchWithId(0)->phase, TouchPhase::Stationary);

    // The first lifts; a new finger takes the free id 0 while 1 stays.
    Finger(SDL_FINGERUP, 1001, 0.3f, 0.5f);
    Step();
    // A lifted finger stays listed for one frame as Ended, and its id is free for the finger that
    // lands in the next frame.
    EXPECT_EQ(TouchWithId(0)->phase, TouchPhase::Ended);
    Finger(SDL_FINGERDOWN, 3003, 0.5f, 0.1f);
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(TouchWithId(0)->phase, TouchPhase::Began);
    // A touch near the top of the screen has a high y: 239 - 0.1 * 239 = 215.1.
    EXPECT_NEAR(TouchWithId(0)->position.y, At(0, 0.1f).y, 0.01f);
    EXPECT_EQ(TouchWithId(1)->phase, TouchPhase::Stationary);

    // A tap within one frame still begins, and ends on the next.
    Finger(SDL_FINGERUP, 3003, 0.5f, 0.1f);
    Finger(SDL_FINGERUP, 2002, 0.75f, 0.5f);
    // The first frame reports both fingers as Ended and the second drops them, so the tap below
    // starts from an empty list.
    Step(2);
    Finger(SDL_FINGERDOWN, 4004, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 4004, 0.5f, 0.5f);
    // Down and up are both waiting when this frame runs, yet only Began may show; the end is held
    // over so the game cannot miss the tap.
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(DesktopEvents, TheMouseIsFingerZeroAndTouchesAreNotCountedTwice) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position.x, 10);
    // Mouse pixels count from the top and touch positions from the bottom, so 20 becomes 239 - 20
    // = 219.
    EXPECT_EQ(Input::GetTouch(0).position.y, kH - 1 - 20);
    Mouse(SDL_MOUSEBUTTONUP, 10, 20);
    Step(3);
    EXPECT_EQ(Input::touchCount(), 0);

    // A touch screen's finger comes with the mouse events SDL makes of it;
    // only the finger counts.
    Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
    // Pixel 160, 120 is the same middle point as the finger's 0.5, 0.5; if this event counted too,
    // there would be two touches.
    Mouse(SDL_MOUSEBUTTONDOWN, 160, 120, SDL_TOUCH_MOUSEID);
    Step();
    Mouse(SDL_MOUSEMOTION, 170, 120, SDL_TOUCH_MOUSEID);
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(DesktopEvents, LosingFocusCancelsTheFingersOnTheScreen) {
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    Step();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // No finger-up event was sent, so the loss of focus alone must end the touch, as Canceled
    // rather than Ended, for one frame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(DesktopEvents, TheWindowInTheBackgroundIsSilentAndFocusedAgainSoundsAgain) {
    auto focus = [](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    };
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    EXPECT_FALSE(Application::focused());
    EXPECT_TRUE(AudioListener::pause());
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();
    EXPECT_TRUE(Application::focused());
    EXPECT_FALSE(AudioListener::pause());
}

TEST_F(DesktopEvents, F11AndAltEnterToggleFullScreenAndAreNoKeysOfTheGame) {
    // Sends a full press, down then up, so no key is left held between the two shortcuts.
    auto key = [](SDL_Keycode sym, Uint16 mod) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = sym;
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        }
    };
    ASSERT_FALSE(Screen::fullScreen());
    key(SDLK_F11, KMOD_NONE);
    Step(2);
    EXPECT_TRUE(Screen::fullScreen());
    // Both shortcuts flip the same state, so Alt+Enter leaves the full screen that F11 entered.
    key(SDLK_RETURN, KMOD_LALT);
    Step(2);
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(Screen::width(), kW) << "back in the window at the size it had";
    // A plain Enter is the game's.
    SDL_Event e{};
    // Only the key-down is sent, so the key is still held when GetKey reads it, and the zeroed
    // modifiers mean no Alt.
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&e);
    Step();
    EXPECT_TRUE(Input::GetKey(kKeyReturn));
    EXPECT_FALSE(Screen::fullScreen());
}

TEST_F(DesktopEvents, ControllersComeAndGoAndGiveTheirSticksAndButtons) {
    EXPECT_EQ(Input::GetAxis(kAxisPadLeftX), 0.0f);
    SDL_Joystick* pad = PlugController();
    ASSERT_NE(pad, nullptr);
    Step();
    bool announced = false;
    for (const auto& l : logged) announced |= l.find("game controller connected") != std::string::npos;
    EXPECT_TRUE(announced);

    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 value;
        const char* name;
        float expected;
    };
    // Up is positive, a small push is nothing, and the rest is stretched to
    // the full range.
    const float half = (16384.0f / 32767.0f - 0.15f) / 0.85f;
    // Sticks ignore the first 0.15 of their travel: 16384 is about 0.5, giving (0.5 - 0.15) /
    // 0.85, or about 0.41, while 3000 is about 0.09 and reads as 0. SDL's stick y is negative
    // upwards, so -32768 must come out as +1. Triggers map their whole raw range to 0 through 1.
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 16384, kAxisPadLeftX, half},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, kAxisPadLeftY, 1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTX, -32767, kAxisPadRightX, -1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTY, 3000, kAxisPadRightY, 0.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, kAxisPadRightTrigger, 1.0f},
        // A trigger's raw axis rests at the bottom of its range.
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768, kAxisPadLeftTrigger, 0.0f},
    };
    for (const Case& c : cases) SDL_JoystickSetVirtualAxis(pad, c.axis, c.value);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    Step(2);
    for (const Case& c : cases) EXPECT_NEAR(Input::GetAxis(c.name), c.expected, 0.01f) << c.name;
    EXPECT_TRUE(Input::GetKey(kKeyPadA));
    EXPECT_TRUE(Input::GetKey(kKeyPadRightShoulder));
    EXPECT_FALSE(Input::GetKey(kKeyPadB));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    Step();
    // GetKeyUp tells of a release in the current frame, so exactly one step follows the change.
    EXPECT_TRUE(Input::GetKeyUp(kKeyPadA));

    // Unplugged while held: it lets go of everything.
    SDL_JoystickClose(pad);
    // The device is detached here, so its index must leave the list or TearDown would detach it a
    // second time.
    SDL_JoystickDetachVirtual(attached.back());
    attached.pop_back();
    Step(2);
    // The left stick was still pushed fully up and the shoulder button still down, so these zeros
    // can only come from the unplugging.
    EXPECT_EQ(Input::GetAxis(kAxisPadLeftY), 0.0f);
    EXPECT_FALSE(Input::GetKey(kKeyPadRightShoulder));
    bool gone = false;
    for (const auto& l : logged) gone |= l.find("game controller disconnected") != std::string::npos;
    EXPECT_TRUE(gone);

    // Plugged in again, it works again.
    pad = PlugController();
    Step();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    Step(2);
    EXPECT_TRUE(Input::GetKey(kKeyPadStart));
    // Closes only the handle; the device itself stays listed and is detached in TearDown.
    SDL_JoystickClose(pad);
}

TEST_F(DesktopEvents, AJoystickWithoutAKnownLayoutIsNamedAndLeftAlone) {
    // A flight stick with two axes, three buttons and one hat, unlike the full controller set
    // PlugController asks for. It is never opened here, as the test only needs it to be present.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 3, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    attached.push_back(index);
    Step(2);
    bool named = false;
    for (const auto& l : logged) named |= l.find("has no game-controller layout") != std::string::npos;
    EXPECT_TRUE(named);
    // The stick must not feed the pad axes, so the left one reads as if nothing were plugged in.
    EXPECT_EQ(Input::GetAxis(kAxisPadLeftX), 0.0f);
}

}  // namespace
