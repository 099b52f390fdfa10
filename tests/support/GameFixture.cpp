/*
 * Runs a test's engine frame by frame with injected input and reads back what it traced. The
 * touch, axis, key and text calls only change stored state; Feed turns that state into one
 * InputFrame before each engine step, so nothing is seen until the next Step. Log, trace, input,
 * random and preference settings are shared by the whole process, which is why the constructor
 * sets them up and the destructor undoes the capturing and resets the input.
 */
#include "tests/support/GameFixture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/services/Services.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TraceReader.h"

namespace salon::testing {

using namespace engine;

GameFixture::GameFixture() : GameFixture(TestServiceSettings()) {}

GameFixture::GameFixture(const ServiceSettings& settings) {
    Log::SetEcho(false);
    // Every test starts from an empty store that never touches the disk.
    Prefs::UseMemoryOnly();
    // Has to follow the switch to memory, so that only the in-memory store is cleared.
    Prefs::DeleteAll();
    Input::Reset();
    // What the set-up logs (the renderer saying it draws nothing) is not the test's.
    services = InstallServices(engine, settings);
    sink_ = Log::AddSink([this](LogLevel, std::string_view m) { log_.emplace_back(m); });
    // A fixed seed makes random choices repeat from run to run.
    Random::Seed(1);
    Trace::ClearCaptured();
    Trace::SetCapture(true);
}

GameFixture::~GameFixture() {
    engine.Shutdown();
    Trace::SetCapture(false);
    Trace::ClearCaptured();
    // The sink's lambda holds this fixture's pointer, so it must not outlive the fixture.
    Log::RemoveSink(sink_);
    Log::SetEcho(true);
    Input::Reset();
}

// Fingers, axes and keys persist from frame to frame, while typed text is handed over once and
// then cleared.
void GameFixture::Feed() {
    InputFrame f;
    f.fingers = fingers_;
    f.axes = axes_;
    f.keysHeld = keys_;
    f.text = std::move(text_);
    text_.clear();
    Input::Feed(f);
    // Lifted fingers are gone after the frame that reports them.
    std::erase_if(fingers_, [](const InputFrame::Finger& g) { return g.lifted || g.cancelled; });
}

void GameFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Feed();
        engine.Step(frameTime);
    }
}

// Rounds to the nearest frame, so 0.7 s at 1/60 s is 42 frames; even zero seconds steps one.
void GameFixture::StepSeconds(float seconds) {
    int frames = static_cast<int>(seconds / frameTime + 0.5f);
    Step(std::max(frames, 1));
}

// The condition is tested before each step, so one that already holds costs no frame.
bool GameFixture::StepUntil(const std::function<bool()>& condition, float maxSeconds) {
    for (float t = 0; t <= maxSeconds; t += frameTime) {
        if (condition()) return true;
        Step();
    }
    return condition();
}

// Moves a finger that is already down. One lifted but not yet reported is left alone, and a new
// touch is added beside it.
void GameFixture::TouchDown(int finger, Vec2 position) {
    for (auto& g : fingers_)
        if (g.id == finger && !g.lifted) {
            g.position = position;
            return;
        }
    fingers_.push_back({finger, position, false, false});
}

// Only marks the finger; Feed removes it after the lift has been reported.
void GameFixture::TouchUp(int finger) {
    for (auto& g : fingers_)
        if (g.id == finger) g.lifted = true;
}

void GameFixture::Tap(Vec2 position, int finger) {
    TouchDown(finger, position);
    Step();
    TouchUp(finger);
    Step();
}

void GameFixture::Drag(Vec2 from, Vec2 to, int frames, int finger) {
    // Keeps the division below from being by zero. With 10 frames the finger moves in tenths and
    // ends exactly on the target.
    frames = std::max(frames, 1);
    TouchDown(finger, from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        TouchMove(finger, Vec2::Lerp(from, to, static_cast<float>(i) / frames));
        Step();
    }
    TouchUp(finger);
    Step();
}

void GameFixture::SetAxis(std::string_view name, float value) {
    for (auto& a : axes_)
        if (a.first == name) {
            a.second = value;
            return;
        }
    axes_.emplace_back(std::string(name), value);
}

void GameFixture::HoldKey(int key, bool held) {
    // Removing the key first keeps it from being listed twice when held again.
    std::erase(keys_, key);
    if (held) keys_.push_back(key);
}

void GameFixture::Type(std::string_view text) { text_ += text; }

bool GameFixture::Press(Button& button) { return services.ui->Click(button); }

std::vector<std::string> GameFixture::Traced(std::string_view kind) const {
    std::vector<std::string> out;
    for (const auto& line : Trace::captured())
        if (KindOf(ParseTraceLine(line)) == kind) out.push_back(line);
    return out;
}

size_t GameFixture::CountSounds(std::string_view prefix) const {
    size_t n = 0;
    for (const auto& line : Traced("sound")) {
        const Json parsed = ParseTraceLine(line);
        const Json& clip = Field(parsed, "clip");
        // The type check comes first because get would throw on a clip that is no string.
        n += clip.is_string() && clip.get<std::string>().starts_with(prefix);
    }
    return n;
}

size_t GameFixture::CountTraced(std::string_view kind, const nlohmann::json& fields) const {
    size_t n = 0;
    for (const auto& line : Traced(kind)) n += HasFields(ParseTraceLine(line), fields);
    return n;
}

}  // namespace salon::testing
