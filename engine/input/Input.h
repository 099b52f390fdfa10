#pragma once
// Input as game code reads it: touches, named axes and keys for the current
// frame. A source (the desktop backend, a replay, a test) feeds one
// InputFrame per frame; the input service applies it at the start of the
// frame and works out phases and deltas, so every source behaves alike.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;        // screen pixels, origin bottom-left
    Vec2 deltaPosition;   // since the previous frame
    float deltaTime = 0;  // since the previous change of this touch
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// Key codes: printable keys are their lower-case ASCII code.
enum Key : int {
    kKeyNone = 0,
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyReturn = 13,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyLeft = 0x100,
    kKeyRight,
    kKeyUp,
    kKeyDown,
    kKeyLeftShift,
    kKeyRightShift,
    kKeyLeftCtrl,
    kKeyRightCtrl,
    kKeyLeftAlt,
    kKeyRightAlt,
    kKeyDelete,
    kKeyF1,
    kKeyF12 = kKeyF1 + 11,
    kKeyHome,
    kKeyEnd,
    // Game-controller buttons, named by where they sit on the common
    // layout (A is the bottom face button, B the right one, ...).
    kKeyPadA = 0x200,
    kKeyPadB,
    kKeyPadX,
    kKeyPadY,
    kKeyPadBack,
    kKeyPadGuide,
    kKeyPadStart,
    kKeyPadLeftStick,
    kKeyPadRightStick,
    kKeyPadLeftShoulder,
    kKeyPadRightShoulder,
    kKeyPadUp,
    kKeyPadDown,
    kKeyPadLeft,
    kKeyPadRight,
};

// Game-controller axes, -1 to 1 with up and right positive (the triggers 0
// to 1), past a small dead zone; every connected controller adds to them.
inline constexpr const char* kAxisPadLeftX = "Pad Left X";
inline constexpr const char* kAxisPadLeftY = "Pad Left Y";
inline constexpr const char* kAxisPadRightX = "Pad Right X";
inline constexpr const char* kAxisPadRightY = "Pad Right Y";
inline constexpr const char* kAxisPadLeftTrigger = "Pad Left Trigger";
inline constexpr const char* kAxisPadRightTrigger = "Pad Right Trigger";

// One frame of raw input from a source.
struct InputFrame {
    struct Finger {
        int id = 0;
        Vec2 position;
        bool lifted = false;     // the finger left the screen this frame
        bool cancelled = false;  // the system took the touch away
    };
    std::vector<Finger> fingers;                      // every finger on the screen, plus those lifted this frame
    std::vector<std::pair<std::string, float>> axes;  // named axes with a value this frame
    std::vector<int> keysHeld;                        // keys held down
    std::string text;                       // text typed this frame (UTF-8, printable; editing keys come as keys)
    float scroll = 0;                       // wheel steps this frame
    int screenWidth = 0, screenHeight = 0;  // non-zero when the screen was resized
    bool quit = false;                      // the window was closed

    bool empty() const {
        return fingers.empty() && axes.empty() && keysHeld.empty() && text.empty() && scroll == 0 && screenWidth == 0 &&
               !quit;
    }
};

class Input {
public:
    static int touchCount();
    static const Touch& GetTouch(int index);  // index in [0, touchCount)
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }

    // Axis value in [-1, 1] (touch pads may exceed it); 0 for an unknown axis.
    static float GetAxis(std::string_view name);
    // Axes that game components drive (the on-screen joystick and touch
    // pads); a set value wins over the source's until cleared.
    static void SetVirtualAxis(std::string_view name, float value);
    static void ClearVirtualAxis(std::string_view name);
    // Fingers that game components put on the screen (a controller's
    // pointer): from the next frame on they are touches like any other, in
    // the same list with the same phases, until lifted. A source finger with
    // the same id wins over a virtual one. They are not part of the applied
    // frame: a recording keeps what the source gave, and a replay makes them
    // again from it.
    static void SetVirtualFinger(int fingerId, Vec2 position);
    static void LiftVirtualFinger(int fingerId);
    static bool HasVirtualFinger(int fingerId);

    static bool GetKey(int key);
    static bool GetKeyDown(int key);
    static bool GetKeyUp(int key);
    static const std::string& inputString();  // text typed this frame
    // Whether a text field is being edited, and where it is on the screen
    // (pixels). The interface keeps it up to date; a source uses it to turn
    // keys into text rather than into walking, and to place an on-screen
    // keyboard or an input method's window beside the field.
    static void SetTextEditing(bool editing, const Rect& area = {});
    static bool textEditing();
    static const Rect& textEditingArea();
    static float scrollDelta();
    static bool quitRequested();

    // Sources: the frame to apply at the start of the next frame. Feeding
    // twice in one frame keeps the last one, except that lifted fingers and
    // typed text accumulate. A frame with nothing fed keeps the fingers,
    // keys and axes that were held, so a held finger turns Stationary.
    // A finger that appears lifted without having been seen down (a tap
    // shorter than a frame) begins this frame and ends the next.
    static void Feed(const InputFrame& frame);
    // The frame that was applied this frame (what a recorder writes).
    static const InputFrame& applied();
    // Clears all state (tests, scene restarts).
    static void Reset();

    // Called by the input service at the start of each frame.
    static void ApplyPending(float unscaledDeltaTime);
};

// The service that applies fed input at the start of every frame. It is
// installed before the services that read input (the user interface).
class InputSystem : public Subsystem {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;
    // The engine's input service, or null (logged once) when none is installed.
    static InputSystem* Of(Engine& engine) { return engine.Service<InputSystem>(); }
    void BeginFrame() override;

private:
    Engine& engine_;
};

}  // namespace engine
