#pragma once
// Shared set-up for game tests: a fresh engine with every service installed
// as the game installs them (by default nothing drawn on an 800 x 600
// screen, silent audio), stored preferences in memory, the static game
// record at its start values, and the trace and log captured so tests can
// read what the player saw (trace lines parsed as JSON, see
// tests/support/TraceReader.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/services/Services.h"
#include "engine/storage/Prefs.h"
#include "src/frontend/Fade.h"
#include "src/frontend/Global.h"
#include "tests/support/TraceReader.h"

namespace salon::test {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        logSink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { logs.emplace_back(line); });
        engine::Prefs::UseMemoryOnly();
        services = engine::InstallServices(e, ServiceSettings());
        Global::ResetForTests();
        Fade::OnFadedIn.RemoveAllListeners();
        Fade::OnFadedOut.RemoveAllListeners();
        engine::Trace::SetCapture(true);
        engine::Trace::ClearCaptured();
    }
    void TearDown() override {
        Fade::OnFadedIn.RemoveAllListeners();
        Fade::OnFadedOut.RemoveAllListeners();
        engine::Trace::SetCapture(false);
        engine::Trace::ClearCaptured();
        engine::Log::RemoveSink(logSink_);
        engine::Log::SetEcho(true);
    }

    // Steps frames of dt seconds for `seconds` of real time.
    void Run(float seconds, float dt = 1.0f / 60.0f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) e.Step(dt);
    }

    using Json = salon::testing::Json;
    // Trace lines of one kind, in order.
    static std::vector<Json> TraceOf(std::string_view kind) {
        std::vector<Json> out;
        for (const auto& line : engine::Trace::captured()) {
            Json parsed = salon::testing::ParseTraceLine(line);
            if (salon::testing::KindOf(parsed) == kind) out.push_back(std::move(parsed));
        }
        return out;
    }
    // Whether a line holds every field of `fields` with an equal value:
    // Has(line, {{"variant", "complete"}, {"coins", 500}}).
    static bool Has(const Json& line, const Json& fields) { return salon::testing::HasFields(line, fields); }
    // How many lines of a kind hold the fields.
    static int CountTraced(std::string_view kind, const Json& fields) {
        const std::vector<Json> lines = TraceOf(kind);
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Json& l) { return Has(l, fields); }));
    }
    // Whether a log line holds `part`.
    bool Logged(std::string_view part) const {
        return std::any_of(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
    }

    // What the test's engine is set up with; a test that draws overrides it.
    virtual engine::ServiceSettings ServiceSettings() const {
        engine::ServiceSettings s = engine::TestServiceSettings();
        s.display.width = 800;
        s.display.height = 600;
        return s;
    }

    engine::Engine e;
    engine::Services services;
    std::vector<std::string> logs;

private:
    int logSink_ = 0;
};

}  // namespace salon::test
