#include "app/App.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/autoplay/Autoplay.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/services/Services.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"

namespace salon {

namespace {

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) & 0x7fffffffffffull;
}

}  // namespace

int RunApp(const Options& opt) {
    using namespace engine;

    const std::string dataDir = opt.dataDir.empty() ? DataFolder::DefaultPath() : opt.dataDir;
    if (dataDir.empty() || !DataFolder::Init(dataDir)) {
        std::fprintf(stderr, "salon: cannot use the data folder '%s'\n", dataDir.c_str());
        return 1;
    }
    if (!opt.trace.empty() && !Trace::Open(opt.trace)) {
        std::fprintf(stderr, "salon: cannot write the trace file '%s'\n", opt.trace.c_str());
        return 1;
    }

    const uint64_t seed = opt.seed ? *opt.seed : ClockSeed();
    Random::Seed(seed);
    Log::Info("salon: seed " + std::to_string(seed) + ", data folder " + DataFolder::path());

    Prefs::Open(DataFolder::Resolve("prefs.db"));

    InputRecorder recorder;
    InputReplayer replayer;
    if (!opt.record.empty() && !recorder.Open(opt.record)) {
        std::fprintf(stderr, "salon: cannot write the input record '%s'\n", opt.record.c_str());
        return 1;
    }
    if (!opt.replay.empty() && !replayer.Open(opt.replay)) {
        std::fprintf(stderr, "salon: cannot replay '%s': %s\n", opt.replay.c_str(), replayer.error().c_str());
        return 1;
    }

    int exitCode = 0;
    {
        Engine engine;
        ServiceSettings services;
        RendererSettings& display = services.display;
        display.headless = opt.headless;
        if (!opt.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            Log::Warning("salon: no display to open a window on (DISPLAY is not set); running headless");
            display.headless = true;
        }
        display.noRender = opt.noRender;
        display.acceptInput = opt.replay.empty() && opt.autoplay.empty();
        services.silent = opt.headless || opt.noRender;
        Renderer& renderer = *InstallServices(engine, services).renderer;

        LaunchSettings launch;
        launch.level = opt.level;
        launch.autoplay = opt.autoplay;
        RegisterScenes(engine, launch);

        std::string scene = opt.scene.empty() ? StartScene(engine) : opt.scene;
        const auto loadStart = std::chrono::steady_clock::now();
        bool firstFrame = true;
        if (!opt.scene.empty() && !engine.scenes().Has(opt.scene)) {
            std::fprintf(stderr, "salon: unknown scene '%s'\n", opt.scene.c_str());
            exitCode = 2;
        } else if (!scene.empty()) {
            engine.scenes().LoadNow(scene);
        } else {
            Log::Warning("salon: this build holds no scenes yet; the world is empty");
        }

        const bool headless = display.headless;
        std::unique_ptr<Autoplay> autoplay;
        if (Autoplay::Style style; !opt.autoplay.empty() && Autoplay::ParseStyle(opt.autoplay, style))
            autoplay = std::make_unique<Autoplay>(engine, style);
        using Clock = std::chrono::steady_clock;
        const auto frameBudget = std::chrono::duration<double>(1.0 / 60.0);
        auto last = Clock::now();
        double elapsed = 0;
        while (exitCode == 0) {
            if (opt.quitAfter >= 0 && elapsed >= opt.quitAfter - 1e-9) break;
            float dt = opt.fixedDt;
            if (!opt.replay.empty()) {
                if (!replayer.Next()) {
                    if (!replayer.error().empty()) Log::Error("salon: replay stopped: " + replayer.error());
                    break;
                }
                if (dt <= 0) dt = replayer.dt();
            }
            if (dt <= 0) {
                // Real frame time; without a display to pace us, pace ourselves.
                auto now = Clock::now();
                std::chrono::duration<double> spent = now - last;
                if (headless && spent < frameBudget) {
                    std::this_thread::sleep_for(frameBudget - spent);
                    now = Clock::now();
                    spent = now - last;
                }
                last = now;
                dt = static_cast<float>(std::min(spent.count(), 0.25));
            }
            if (autoplay) autoplay->BeforeFrame();
            engine.Step(dt);
            elapsed += dt;
            if (firstFrame && !scene.empty()) {
                firstFrame = false;
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();
                // On the terminal only: a time is not part of what a replay
                // must reproduce.
                std::fprintf(stderr, "[info] salon: '%s' loaded and its first frame made in %.0f ms\n", scene.c_str(),
                             ms);
            }
            if (autoplay) autoplay->AfterFrame(dt);
            if (recorder.isOpen()) recorder.Write(Input::applied(), dt);
            if (engine.quitRequested() || Input::quitRequested()) break;
            if (autoplay && autoplay->finished()) break;
        }
        if (autoplay) autoplay->EmitSummary();

        if (!opt.screenshot.empty() && !renderer.SaveLastFrame(opt.screenshot)) {
            std::fprintf(stderr, "salon: cannot write the screenshot '%s'\n", opt.screenshot.c_str());
            exitCode = exitCode ? exitCode : 1;
        }
        engine.Shutdown();
    }
    recorder.Close();
    Prefs::Close();
    Trace::Close();
    return exitCode;
}

}  // namespace salon
