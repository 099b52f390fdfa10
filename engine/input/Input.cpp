/*
 * Keeps one shared input state and turns raw frames into what game code reads. Sources queue a
 * frame with Feed, game components add virtual axes and fingers, and ApplyPending, run by
 * InputSystem::BeginFrame, works them into touches, key sets, axes, text, scroll and the quit
 * flag. Fed data therefore stays invisible to the queries until the next ApplyPending, while a
 * virtual axis is readable as soon as it is set. The state is plain data without a lock, so calls
 * must not overlap across threads.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {

// A touch with its own clock, kept from frame to frame so that deltaTime can span several frames
// without movement.
struct Tracked {
    Touch touch;
    float sinceChange = 0;  // real time since the position last changed
};

struct InputState {
    // Fed and not applied yet.
    InputFrame pending;
    bool hasPending = false;
    // What the last ApplyPending applied (complete held state).
    InputFrame applied;

    std::vector<Tracked> tracked;  // in order of first appearance
    std::vector<Touch> touches;    // the public view of `tracked`

    // prevKeys is the set from the ApplyPending before; down and up edges are the difference
    // between the two sets.
    std::unordered_set<int> keys, prevKeys;
    std::unordered_map<std::string, float> axes;
    // Kept apart from `axes`, which is emptied on every ApplyPending, because these values last
    // until they are cleared.
    std::unordered_map<std::string, float> virtualAxes;
    struct VirtualFinger {
        int id;
        Vec2 position;
        bool lifted;
    };
    std::vector<VirtualFinger> virtualFingers;
    std::string text;
    float scroll = 0;
    bool quit = false;
    bool editing = false;
    Rect editingArea;
};

// A function-local static is built on first use, so input can be called even while other globals
// are being initialized.
InputState& S() {
    static InputState s;
    return s;
}

// GetTouch returns a reference, so its out-of-range result needs an object that outlives the call.
const Touch kNoTouch{};

// The held part of a frame: what carries over when nothing is fed.
InputFrame HeldPart(const InputFrame& f) {
    // Text, scroll, quit and screen size stay at their defaults: they are one-time events and
    // would repeat every idle frame if copied.
    InputFrame h;
    for (const auto& finger : f.fingers)
        if (!finger.lifted && !finger.cancelled) h.fingers.push_back(finger);
    h.axes = f.axes;
    h.keysHeld = f.keysHeld;
    return h;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

// The reference points into a vector that ApplyPending rebuilds, so copy the Touch to keep it
// beyond the frame.
const Touch& Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " out of range (" + std::to_string(t.size()) +
                   " touches)");
        return kNoTouch;
    }
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches; }

float Input::GetAxis(std::string_view name) {
    const std::string key(name);
    // Presence decides, not the value: a virtual axis set to 0 still hides the source's axis until
    // ClearVirtualAxis erases it.
    if (auto it = S().virtualAxes.find(key); it != S().virtualAxes.end()) return it->second;
    if (auto it = S().axes.find(key); it != S().axes.end()) return it->second;
    return 0.0f;
}

void Input::SetVirtualAxis(std::string_view name, float value) {
    if (!std::isfinite(value)) value = 0.0f;
    S().virtualAxes[std::string(name)] = value;
}

void Input::ClearVirtualAxis(std::string_view name) { S().virtualAxes.erase(std::string(name)); }

void Input::SetVirtualFinger(int fingerId, Vec2 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        Log::Warning("Input: virtual finger " + std::to_string(fingerId) + " has a non-finite position; ignored");
        return;
    }
    auto& fingers = S().virtualFingers;
    for (auto& f : fingers)
        if (f.id == fingerId) {
            f.position = position;
            // Setting a finger again before the next ApplyPending takes back a lift, and the touch
            // goes on without an Ended phase.
            f.lifted = false;
            return;
        }
    fingers.push_back({fingerId, position, false});
}

void Input::LiftVirtualFinger(int fingerId) {
    // The entry is only marked here, because ApplyPending still has to report the finger once as
    // lifted before erasing it. An unknown id does nothing.
    for (auto& f : S().virtualFingers)
        if (f.id == fingerId) f.lifted = true;
}

bool Input::HasVirtualFinger(int fingerId) {
    for (const auto& f : S().virtualFingers)
        if (f.id == fingerId && !f.lifted) return true;
    return false;
}

bool Input::GetKey(int key) { return S().keys.count(key) != 0; }
bool Input::GetKeyDown(int key) { return S().keys.count(key) != 0 && S().prevKeys.count(key) == 0; }
bool Input::GetKeyUp(int key) { return S().keys.count(key) == 0 && S().prevKeys.count(key) != 0; }
const std::string& Input::inputString() { return S().text; }
void Input::SetTextEditing(bool editing, const Rect& area) {
    S().editing = editing;
    S().editingArea = editing ? area : Rect{};
}
bool Input::textEditing() { return S().editing; }
const Rect& Input::textEditingArea() { return S().editingArea; }
float Input::scrollDelta() { return S().scroll; }
bool Input::quitRequested() { return S().quit; }

void Input::Feed(const InputFrame& frame) {
    auto& s = S();
    if (!s.hasPending) {
        s.pending = frame;
        s.hasPending = true;
        return;
    }
    // A second feed in the same frame: the held state is the newest, but
    // nothing that happened once (a lift, typed text, a wheel step) is lost.
    InputFrame merged = frame;
    for (const auto& f : s.pending.fingers) {
        if (!f.lifted && !f.cancelled) continue;
        bool present = std::any_of(merged.fingers.begin(), merged.fingers.end(),
                                   [&](const InputFrame::Finger& m) { return m.id == f.id; });
        if (!present) merged.fingers.push_back(f);
    }
    // Order matters for text: "a" fed before "b" must read "ab".
    merged.text = s.pending.text + frame.text;
    merged.scroll = s.pending.scroll + frame.scroll;
    merged.quit = s.pending.quit || frame.quit;
    // Zero width means no resize, so an earlier resize survives a newer frame that has none.
    if (merged.screenWidth == 0) {
        merged.screenWidth = s.pending.screenWidth;
        merged.screenHeight = s.pending.screenHeight;
    }
    s.pending = std::move(merged);
}

const InputFrame& Input::applied() { return S().applied; }

// This also drops a fed frame not applied yet, the virtual axes and fingers, and the text editing
// state.
void Input::Reset() { S() = InputState{}; }

void Input::ApplyPending(float dt) {
    auto& s = S();
    // The negated comparison also catches NaN, which fails every ordered comparison.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    InputFrame frame = s.hasPending ? std::move(s.pending) : HeldPart(s.applied);
    // A moved-from frame has unspecified contents, so it is replaced before the next Feed can
    // merge with it.
    s.pending = InputFrame{};
    s.hasPending = false;

    // Touches that ended or were cancelled last frame are gone now.
    std::erase_if(s.tracked, [](const Tracked& t) {
        // This has to run before ids are matched, so that an id returning right after its end
        // starts a new touch with Began.
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });

    // One entry per finger id: the last one wins.
    std::vector<InputFrame::Finger> fingers;
    for (const auto& f : frame.fingers) {
        if (!std::isfinite(f.position.x) || !std::isfinite(f.position.y)) {
            Log::Warning("Input: finger " + std::to_string(f.id) + " has a non-finite position; ignored");
            continue;
        }
        auto it = std::find_if(fingers.begin(), fingers.end(), [&](const auto& g) { return g.id == f.id; });
        if (it != fingers.end()) *it = f;
        else fingers.push_back(f);
    }

    // The game's own fingers join those of the source; a lifted one shows
    // once, as it leaves.
    for (const auto& v : s.virtualFingers) {
        const bool taken = std::any_of(fingers.begin(), fingers.end(), [&](const auto& g) { return g.id == v.id; });
        if (!taken) fingers.push_back({v.id, v.position, v.lifted, false});
    }
    // Erasing must wait until the loop above has passed the lifted finger on; otherwise its touch
    // would end at the previous position instead of the last one set.
    std::erase_if(s.virtualFingers, [](const auto& v) { return v.lifted; });

    // Runs parallel to `tracked`: entry i tells whether touch i was reported this frame. Every
    // push to one needs a push to the other, and new touches go in as seen so that the last loop
    // does not end them.
    std::vector<bool> seen(s.tracked.size(), false);
    for (const auto& f : fingers) {
        auto it = std::find_if(s.tracked.begin(), s.tracked.end(),
                               [&](const Tracked& t) { return t.touch.fingerId == f.id; });
        if (it == s.tracked.end()) {
            Tracked t;
            t.touch.fingerId = f.id;
            t.touch.position = f.position;
            t.touch.deltaTime = dt;
            t.touch.phase = TouchPhase::Began;
            s.tracked.push_back(t);
            seen.push_back(true);
            // A finger lifted before it was ever seen down still begins:
            // it is not in the next frame's held state, so it ends then.
            if (f.cancelled) s.tracked.back().touch.phase = TouchPhase::Canceled;
            continue;
        }
        seen[static_cast<size_t>(it - s.tracked.begin())] = true;
        Touch& t = it->touch;
        // With dt 0.02, a touch that begins, rests two frames and then moves reports deltaTime
        // 0.02, 0.04 and 0.06; the move then sets the clock back to 0.
        it->sinceChange += dt;
        // Taken before t.position is overwritten below, since it needs the old position.
        Vec2 delta = f.position - t.position;
        t.deltaPosition = delta;
        t.deltaTime = it->sinceChange;
        t.position = f.position;
        // Cancelling wins over lifting, and both win over movement, so an Ended touch can still
        // carry a non-zero deltaPosition.
        if (f.cancelled) t.phase = TouchPhase::Canceled;
        else if (f.lifted) t.phase = TouchPhase::Ended;
        else t.phase = (delta.x != 0 || delta.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
        if (delta.x != 0 || delta.y != 0) it->sinceChange = 0;
    }
    // Touches the source stopped reporting end where they were.
    for (size_t i = 0; i < seen.size(); ++i) {
        if (seen[i]) continue;
        Touch& t = s.tracked[i].touch;
        s.tracked[i].sinceChange += dt;
        t.deltaPosition = {};
        t.deltaTime = s.tracked[i].sinceChange;
        t.phase = TouchPhase::Ended;
    }

    s.touches.clear();
    for (const auto& t : s.tracked) s.touches.push_back(t.touch);

    // The old set moves to prevKeys before the new one is filled; the clear is needed because a
    // moved-from set may hold anything.
    s.prevKeys = std::move(s.keys);
    s.keys.clear();
    for (int k : frame.keysHeld) s.keys.insert(k);

    s.axes.clear();
    // A name listed twice keeps its last value.
    for (const auto& [name, value] : frame.axes) s.axes[name] = std::isfinite(value) ? value : 0.0f;

    s.text = frame.text;
    s.scroll = std::isfinite(frame.scroll) ? frame.scroll : 0.0f;
    s.quit = frame.quit;
    if (frame.screenWidth > 0 && frame.screenHeight > 0) Screen::SetSize(frame.screenWidth, frame.screenHeight);

    // Must come last, as it empties `frame`. Virtual fingers were added to the local list only, so
    // they are not in here; the next call without a feed derives its held state from this.
    s.applied = std::move(frame);
}

// The state is shared rather than owned by this object, so it is cleared here and in the
// destructor to keep one engine's input out of the next.
InputSystem::InputSystem(Engine& engine) : engine_(engine) { Input::Reset(); }

InputSystem::~InputSystem() { Input::Reset(); }

void InputSystem::BeginFrame() {
    Input::ApplyPending(engine_.unscaledDeltaTime());
    // Read after ApplyPending, which sets the quit flag from the frame just applied.
    if (Input::quitRequested()) engine_.Quit();
}

}  // namespace engine
