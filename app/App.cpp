#include "app/App.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/FileClash.h"
#include "app/FramePacer.h"
#include "app/Storyboard.h"
#include "app/autoplay/Autoplay.h"
#include "content/Content.h"
#include "content/levels/LevelData.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/platform/ContentFolder.h"
#include "engine/services/Services.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"

namespace salon {

namespace {

// Outside text in a message, quoted and safe to print.
std::string Quoted(const std::string& text) { return "'" + engine::Printable(text, std::string::npos) + "'"; }

// The game draws at most this many frames a second.
constexpr double kFrameCap = 60.0;

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) & 0x7fffffffffffull;
}

// The window's place is kept in the data folder beside the progress.
constexpr const char* kWindowFile = "window.txt";

std::optional<engine::WindowPlace> LoadWindowPlace() {
    using engine::DataFolder;
    if (!DataFolder::Exists(kWindowFile)) return std::nullopt;
    std::vector<uint8_t> bytes;
    if (!DataFolder::ReadAllBytes(kWindowFile, bytes, 4096)) return std::nullopt;
    engine::WindowPlace place;
    std::string error;
    if (!engine::WindowPlace::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), place,
                                    error)) {
        engine::Log::Warning(std::string("salon: the stored window place ") + kWindowFile + " is not usable (" +
                             engine::Printable(error, 120) + "); the window opens at its first size");
        return std::nullopt;
    }
    return place;
}

void StoreWindowPlace(const engine::WindowPlace& place) {
    const std::string text = place.Format();
    if (!engine::DataFolder::WriteAllBytes(kWindowFile, std::vector<uint8_t>(text.begin(), text.end())))
        engine::Log::Warning(std::string("salon: the window place could not be kept in ") + kWindowFile);
}

}  // namespace

int RunApp(const Options& opt) {
    using namespace engine;

    const std::string dataDir = opt.dataDir.empty() ? DataFolder::DefaultPath() : opt.dataDir;
    if (dataDir.empty() || !DataFolder::Init(dataDir)) {
        std::fprintf(stderr, "salon: cannot use the data folder %s\n", Quoted(dataDir).c_str());
        return 1;
    }

    // No output may be a file the run reads or keeps, and the inputs are
    // opened before any output is created: a run that cannot start leaves
    // every file as it found it.
    const std::string levelFile = opt.levels.empty() ? DefaultLevelFile() : opt.levels;
    std::vector<RunFile> inputs = {{opt.levels.empty() ? "the level file" : "--levels", levelFile}};
    if (!opt.replay.empty()) inputs.push_back({"--replay", opt.replay});
    std::vector<RunFile> outputs;
    for (const auto& [option, path] : {std::pair{"--trace", &opt.trace}, std::pair{"--record", &opt.record},
                                       std::pair{"--screenshot", &opt.screenshot}})
        if (!path->empty()) outputs.push_back({option, *path});
    if (const std::string clash = FindFileClash(inputs, outputs, DataFolder::path()); !clash.empty()) {
        std::fprintf(stderr, "salon: %s\n", clash.c_str());
        return 2;
    }

    InputReplayer replayer;
    if (!opt.replay.empty() && !replayer.Open(opt.replay)) {
        std::fprintf(stderr, "salon: cannot replay: %s\n", replayer.error().c_str());
        return 1;
    }
    auto levels = std::make_shared<LevelTable>();
    if (std::string error; !LoadLevelTable(levelFile, *levels, error)) {
        std::fprintf(stderr, "salon: cannot start: %s\n", error.c_str());
        return 1;
    }
    if (!opt.trace.empty() && !Trace::Open(opt.trace)) {
        std::fprintf(stderr, "salon: cannot write the trace file %s\n", Trace::error().c_str());
        return 1;
    }
    InputRecorder recorder;
    if (!opt.record.empty() && !recorder.Open(opt.record)) {
        std::fprintf(stderr, "salon: cannot record the input: %s\n", recorder.error().c_str());
        Trace::Close();
        return 1;
    }

    Storyboard storyboard;
    if (std::string error; !opt.storyboard.empty() && !storyboard.Open(opt.storyboard, error)) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        Trace::Close();
        return 1;
    }

    const uint64_t seed = opt.seed ? *opt.seed : ClockSeed();
    Random::Seed(seed);
    Log::Info("salon: seed " + std::to_string(seed) + ", data folder " + DataFolder::path() + ", content folder " +
              ContentFolder::path());

    Prefs::Open(DataFolder::Resolve("prefs.db"));

    // Why a run that began could not do all it was asked; the first reason
    // is the one reported.
    std::string failure;
    auto fail = [&failure](std::string why) {
        if (failure.empty()) failure = std::move(why);
    };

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
        // A window waits for the display's refresh where it can, so frames
        // do not tear; headless there is no display to wait for.
        display.vsync = !display.headless;
        if (opt.width > 0) {
            display.width = opt.width;
            display.height = opt.height;
        }
        display.acceptInput = opt.replay.empty() && opt.autoplay.empty();
        // A window the player works in comes back where it was left, unless
        // the command line names a size.
        const bool keepsPlace = !display.headless && !display.noRender && display.acceptInput;
        if (keepsPlace && opt.width <= 0) display.place = LoadWindowPlace();
        services.silent = opt.headless || opt.noRender;
        // A video named without a folder (the intro) is one the game ships.
        services.mediaFolder = ContentFolder::path();
        Renderer& renderer = *InstallServices(engine, services).renderer;

        LaunchSettings launch;
        launch.level = opt.level;
        launch.autoplay = opt.autoplay;
        launch.levels = levels;
        if (opt.ads.empty()) {
            std::string warning;
            launch.ads = ReadAdsSetting(DataFolder::path(), warning);
            if (!warning.empty()) Log::Warning("salon: " + warning);
        } else {
            launch.ads = opt.ads == "house";
        }
        RegisterScenes(engine, launch);

        std::string scene = opt.scene.empty() ? StartScene(engine, launch) : opt.scene;
        const auto loadStart = std::chrono::steady_clock::now();
        bool firstFrame = true;
        if (!opt.scene.empty() && !engine.scenes().Has(opt.scene)) {
            std::fprintf(stderr, "salon: unknown scene %s\n", Quoted(opt.scene).c_str());
            exitCode = 2;
        } else if (!scene.empty()) {
            engine.scenes().LoadNow(scene);
        } else {
            Log::Warning("salon: this build holds no scenes yet; the world is empty");
        }

        std::unique_ptr<Autoplay> autoplay;
        if (Autoplay::Style style; !opt.autoplay.empty() && Autoplay::ParseStyle(opt.autoplay, style))
            autoplay = std::make_unique<Autoplay>(engine, style);
        // The storyboard sees the play's moments in its trace lines.
        if (!opt.storyboard.empty()) Trace::SetCapture(true);
        using Clock = std::chrono::steady_clock;
        auto seconds = [] { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); };
        FramePacer pacer(kFrameCap);
        double elapsed = 0;
        while (exitCode == 0) {
            if (opt.quitAfter >= 0 && elapsed >= opt.quitAfter - 1e-9) break;
            float dt = opt.fixedDt;
            if (!opt.replay.empty()) {
                if (!replayer.Next()) {
                    if (!replayer.error().empty()) fail("the replay stopped: " + replayer.error());
                    break;
                }
                if (dt <= 0) dt = replayer.dt();
            }
            if (dt <= 0) {
                // Real frame time, held to the cap: a swap that waits for the
                // display's refresh paces the frames already; without one,
                // and headless, the pacer's wait does.
                if (const double wait = pacer.WaitBefore(seconds()); wait > 0)
                    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
                dt = pacer.Begin(seconds());
            }
            if (autoplay) autoplay->BeforeFrame();
            engine.Step(dt);
            elapsed += dt;
            if (firstFrame && !scene.empty()) {
                firstFrame = false;
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();
                // On the terminal only: a time is not part of what a replay
                // must reproduce.
                // The moment on the system's monotonic clock lets a caller who
                // started the process time its cold start.
                const double at =
                    std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
                std::fprintf(stderr,
                             "[info] salon: '%s' loaded and its first frame made in %.0f ms (at %.1f ms of the "
                             "monotonic clock)\n",
                             scene.c_str(), ms, at);
            }
            if (!opt.storyboard.empty()) {
                storyboard.AfterFrame(dt, Trace::captured(), renderer);
                if (!autoplay) Trace::ClearCaptured();
            }
            if (autoplay) autoplay->AfterFrame(dt);
            if (recorder.isOpen()) recorder.Write(Input::applied(), dt);
            // A trace or a recording that stops half-way is no record of the
            // run; the run stops with it.
            if (recorder.failed()) fail("the input recording stopped: " + recorder.error());
            if (Trace::failed()) fail("the trace stopped: " + Trace::error());
            if (!failure.empty()) break;
            if (engine.quitRequested() || Input::quitRequested()) break;
            if (autoplay && autoplay->finished()) break;
        }
        // The recording's last frames and its end line reach the disk here.
        recorder.Close();
        if (recorder.failed()) fail("the input recording could not be written: " + recorder.error());
        if (!opt.screenshot.empty() && exitCode == 0 && !renderer.SaveLastFrame(opt.screenshot))
            fail("cannot write the screenshot " + Quoted(opt.screenshot));
        if (Trace::failed()) fail("the trace stopped: " + Trace::error());
        if (!storyboard.error().empty()) fail(storyboard.error());
        if (!opt.storyboard.empty())
            for (const std::string& moment : storyboard.missed())
                Log::Info("storyboard: the play did not reach '" + moment + "'; it has no picture");
        if (engine::WindowPlace place; keepsPlace && renderer.windowPlace(place)) StoreWindowPlace(place);
        // Only a run that did all it was asked may claim a result.
        if (autoplay && exitCode == 0 && failure.empty()) autoplay->EmitSummary();
        engine.Shutdown();
    }
    Prefs::Close();
    Trace::Close();
    if (Trace::failed()) fail("the trace could not be written: " + Trace::error());
    if (!failure.empty()) {
        std::fprintf(stderr, "salon: %s\n", failure.c_str());
        return exitCode ? exitCode : 1;
    }
    return exitCode;
}

}  // namespace salon
