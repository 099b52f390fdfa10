#pragma once
// A small world for tests: an engine with every service installed as the
// game installs them (nothing drawn, the null mixer), stepped at a fixed
// frame time, with input injected as a player would give it and the trace
// captured.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"

namespace engine {
class Button;
}

namespace salon::testing {

class GameFixture : public ::testing::Test {
protected:
    GameFixture();
    // With the services installed from `settings` (drawn offscreen, say).
    explicit GameFixture(const engine::ServiceSettings& settings);
    ~GameFixture() override;

    engine::Engine engine;
    engine::Services services;
    float frameTime = 1.0f / 60.0f;

    // Steps frames at the fixed frame time, feeding the held input.
    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Steps until the condition holds; false when it did not within the limit.
    bool StepUntil(const std::function<bool()>& condition, float maxSeconds);

    // Fingers: put down (or move) and lift; the change is seen next frame.
    void TouchDown(int finger, engine::Vec2 position);
    void TouchMove(int finger, engine::Vec2 position) { TouchDown(finger, position); }
    void TouchUp(int finger);
    // A tap: down for one frame, lifted the next.
    void Tap(engine::Vec2 position, int finger = 0);
    // Drags a finger from a to b over the given frames, then lifts it.
    void Drag(engine::Vec2 from, engine::Vec2 to, int frames, int finger = 0);
    void SetAxis(std::string_view name, float value);
    void HoldKey(int key, bool held = true);
    void Type(std::string_view text);

    // Presses a button as a tap on its centre would; false when it cannot be.
    bool Press(engine::Button& button);

    // Trace lines of a kind captured so far (the whole line as JSON text).
    std::vector<std::string> Traced(std::string_view kind) const;
    // How many lines of a kind hold every field of `fields` (a JSON object,
    // see tests/support/TraceReader.h) with an equal value.
    size_t CountTraced(std::string_view kind, const nlohmann::json& fields) const;
    bool TracedWith(std::string_view kind, const nlohmann::json& fields) const { return CountTraced(kind, fields) > 0; }
    // How many sounds played a clip whose name starts with `prefix`: a
    // family of clips ("Pain" for PainOuch, PainAi, ...).
    size_t CountSounds(std::string_view prefix) const;
    // Log lines captured so far.
    const std::vector<std::string>& logLines() const { return log_; }

private:
    void Feed();
    std::vector<engine::InputFrame::Finger> fingers_;
    std::vector<std::pair<std::string, float>> axes_;
    std::vector<int> keys_;
    std::string text_;
    std::vector<std::string> log_;
    int sink_ = 0;
};

}  // namespace salon::testing
