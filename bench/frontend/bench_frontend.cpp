// The screens before the salon, timed in process:
//   IntroDecode       every picture of the intro decoded and converted at
//                     1280x720 on the calling thread alone (the decoder runs
//                     one thread): how many times faster than it plays
//   MenuToFirstFrame  the real scenes drawn offscreen at 1280x720, paced at
//                     the game's 60 fps: the main menu's Play to the first
//                     drawn frame of the level selection, then a level's
//                     button to the first drawn frame of the salon
// The cold start to the splash's first drawn frame is a whole process and is
// timed by bench_game.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "content/Content.h"
#include "engine/backend/FfmpegVideo.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/platform/ContentFolder.h"
#include "engine/render/Texture.h"
#include "engine/services/Services.h"
#include "engine/storage/Prefs.h"
#include "src/frontend/EnvoirnmentSelection.h"
#include "src/frontend/Global.h"
#include "src/frontend/Main_Menu.h"
#include "src/frontend/PrefKeys.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void IntroDecode(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const std::string path = std::string(SALON_INTRO_VIDEO);
    for (auto _ : state) {
        std::string error;
        const auto start = Clock::now();
        std::unique_ptr<engine::VideoStream> v = engine::OpenFfmpegVideo(path, error);
        if (!v) {
            state.SkipWithError(("the intro does not open: " + error).c_str());
            return;
        }
        engine::Texture picture;
        int pictures = 0;
        // Each picture asked for at its own time, so every one is decoded
        // and converted, as when the player draws each frame.
        for (int frame = 0; !v->ended() && !v->failed() && frame < 1000; ++frame)
            if (v->Advance(frame / v->frameRate(), &picture)) ++pictures;
        const double took = Seconds(start);
        if (v->failed() || picture.width() != 1280 || picture.height() != 720) {
            state.SkipWithError("the intro did not decode at 1280x720");
            return;
        }
        state.SetIterationTime(took);
        state.counters["x_real_time"] = v->duration() / took;
        state.counters["pictures"] = pictures;
        state.counters["ms_a_picture"] = 1000.0 * took / pictures;
    }
}
BENCHMARK(IntroDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The real game's scenes with drawing, stepped as the game steps them: the
// frame time is the clock's, no frame shorter than the 60 fps cap.
struct Menus {
    engine::Engine engine;
    engine::Renderer* renderer = nullptr;
    Clock::time_point last = Clock::now();

    Menus() {
        engine::Log::SetEcho(false);
        engine::Prefs::UseMemoryOnly();
        engine::Prefs::DeleteAll();
        engine::Prefs::SetString(salon::PrefKeys::Shown, "Set");
        engine::Prefs::SetString(salon::PrefKeys::Note, "Shown");
        engine::ContentFolder::Use(SALON_STAGED_CONTENT);
        engine::ServiceSettings services = engine::TestServiceSettings();
        services.display.width = 1280;
        services.display.height = 720;
        services.display.noRender = false;
        renderer = engine::InstallServices(engine, services).renderer;
        engine::Screen::SetSize(1280, 720);
        salon::RegisterScenes(engine, {});
    }

    void Frame() {
        const auto due = last + std::chrono::microseconds(16667);
        if (Clock::now() < due) std::this_thread::sleep_until(due);
        const auto now = Clock::now();
        engine.Step(static_cast<float>(std::chrono::duration<double>(now - last).count()));
        last = now;
    }
    // Frames until `scene` is up, then its first frame drawn.
    bool FramesUntil(const std::string& scene) {
        for (int i = 0; i < 600; ++i) {
            Frame();
            if (engine.scenes().activeName() == scene) {
                Frame();
                return true;
            }
        }
        return false;
    }
    void Settle(double seconds) {
        const auto start = Clock::now();
        while (Seconds(start) < seconds) Frame();
    }
};

void MenuToFirstFrame(benchmark::State& state) {
    Menus m;
    if (m.renderer->isNull()) {
        state.SkipWithError(("no GL: " + m.renderer->fallbackReason()).c_str());
        return;
    }
    for (auto _ : state) {
        salon::Global::ResetForTests();
        m.engine.scenes().LoadNow("MainMenu");
        m.Settle(1.0);
        auto* menu = m.engine.FindObjectOfType<salon::Main_Menu>();
        if (!menu) {
            state.SkipWithError("no main menu");
            return;
        }
        // What the Play button and a level button run when pressed.
        const auto pressed = Clock::now();
        menu->Play();
        if (!m.FramesUntil("LevelSelection")) {
            state.SkipWithError("the level selection did not open");
            return;
        }
        const double toLevels = Seconds(pressed);
        auto* levels = m.engine.FindObjectOfType<salon::EnvoirnmentSelection>();
        const auto picked = Clock::now();
        levels->Level(1);
        if (!m.FramesUntil("GamePlay")) {
            state.SkipWithError("the salon did not open");
            return;
        }
        const double toSalon = Seconds(picked);
        state.SetIterationTime(toLevels + toSalon);
        state.counters["menu_to_levels_ms"] = 1000.0 * toLevels;
        state.counters["level_to_salon_ms"] = 1000.0 * toSalon;
        state.counters["total_ms"] = 1000.0 * (toLevels + toSalon);
    }
}
BENCHMARK(MenuToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
