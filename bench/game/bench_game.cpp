// The game as a player runs it: whole processes of the salon binary, timed
// from outside. Each benchmark plays once per iteration and reports its
// figures as counters:
//   HeadlessGoodLevel1  level 1 played well with nothing drawn, 1/60 s a
//                       frame: how many times faster than real time
//   SplashColdStart     a plain start of a fresh installation to the first
//                       drawn frame of the splash, from the moment the
//                       process was spawned
//   LoadToFirstFrame    start, load the salon and draw its first frame (the
//                       time is the whole process; the counter is the load
//                       and first frame alone, as the game logs it)
//   DrawnPlay           level 1 played well, drawn offscreen at 1280x720
//                       in real time: frames a second while walking and in
//                       barber mode, and the peak memory of the process
//   PeakMemoryLevel10   the busiest level played through, drawn offscreen
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

using Json = nlohmann::json;

namespace fs = std::filesystem;

struct Run {
    bool ok = false;
    double seconds = 0;               // wall time
    double spawnedAtMs = 0;           // on the monotonic clock
    double peakMiB = 0;               // the child's largest resident set
    std::vector<Json> trace;          // one JSON object a line
    std::vector<std::string> errors;  // what it wrote to standard error
};

Run Play(const std::vector<std::string>& options) {
    const fs::path dir = fs::temp_directory_path() / ("salon-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path trace = dir / "trace.jsonl";
    std::vector<std::string> args = {SALON_BINARY, "--seed",      "7", "--data-dir", (dir / "data").string(),
                                     "--trace",    trace.string()};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    const fs::path err = dir / "stderr.txt";
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Run r;
    const auto start = std::chrono::steady_clock::now();
    r.spawnedAtMs = std::chrono::duration<double, std::milli>(start.time_since_epoch()).count();
    pid_t pid = 0;
    if (posix_spawn(&pid, SALON_BINARY, &files, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            r.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
        }
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&files);
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        Json j = Json::parse(line, nullptr, false);
        if (j.is_object()) r.trace.push_back(std::move(j));
    }
    std::ifstream errors(err);
    for (std::string line; std::getline(errors, line);) r.errors.push_back(line);
    fs::remove_all(dir);
    return r;
}

// The first line whose field `key` holds `value`.
const Json* Find(const Run& r, const char* key, const char* value) {
    for (const Json& l : r.trace)
        if (auto it = l.find(key); it != l.end() && *it == value) return &l;
    return nullptr;
}

double Number(const Json& line, const char* key) {
    auto it = line.find(key);
    return it != line.end() && it->is_number() ? it->get<double>() : 0.0;
}

bool Passed(const Json* summary) {
    if (!summary) return false;
    auto it = summary->find("passed");
    return it != summary->end() && *it == true;
}

void HeadlessGoodLevel1(benchmark::State& state) {
    for (auto _ : state) {
        const Run r =
            Play({"--no-render", "--fixed-dt", "0.0166667", "--level", "1", "--autoplay=good", "--quit-after", "600"});
        const Json* summary = Find(r, "kind", "summary");
        if (!r.ok || !summary) {
            state.SkipWithError("the play did not finish");
            return;
        }
        const double simulated = Number(*summary, "simulated_seconds");
        state.SetIterationTime(r.seconds);
        state.counters["x_real_time"] = simulated / r.seconds;
        state.counters["simulated_s"] = simulated;
        state.counters["passed"] = Passed(summary) ? 1 : 0;
    }
}
BENCHMARK(HeadlessGoodLevel1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void SplashColdStart(benchmark::State& state) {
    for (auto _ : state) {
        // The game logs the moment of its first drawn frame on the clock the
        // spawn was timed by.
        const Run r = Play({"--headless", "--quit-after", "0.001"});
        const std::string* first = nullptr;
        for (const std::string& l : r.errors)
            if (l.find("'Splash' loaded and its first frame made in ") != std::string::npos) first = &l;
        const size_t at = first ? first->find("(at ") : std::string::npos;
        if (!r.ok || at == std::string::npos) {
            state.SkipWithError("the splash did not start");
            return;
        }
        const double coldMs = std::atof(first->c_str() + at + 4) - r.spawnedAtMs;
        state.SetIterationTime(coldMs / 1000.0);
        state.counters["cold_start_ms"] = coldMs;
        state.counters["process_ms"] = 1000.0 * r.seconds;
    }
}
BENCHMARK(SplashColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void LoadToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        // One frame: the game logs how long the load and that frame took.
        const Run r = Play({"--headless", "--level", "1", "--quit-after", "0.001"});
        const std::string* loaded = nullptr;
        for (const std::string& l : r.errors)
            if (l.find("loaded and its first frame made in ") != std::string::npos) loaded = &l;
        if (!r.ok || !loaded) {
            state.SkipWithError("the salon did not start");
            return;
        }
        const size_t at = loaded->find(" made in ") + 9;
        state.SetIterationTime(r.seconds);
        state.counters["load_to_first_frame_ms"] = std::atof(loaded->c_str() + at);
        state.counters["peak_MiB"] = r.peakMiB;
    }
}
BENCHMARK(LoadToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void DrawnPlay(benchmark::State& state) {
    for (auto _ : state) {
        // Real frame times: game time follows the clock, so frames over game
        // time is the rate the renderer keeps.
        const Run r = Play({"--headless", "--level", "1", "--autoplay=good", "--quit-after", "40"});
        const Json* barber = Find(r, "mode", "barber");
        if (!r.ok || !barber || r.trace.empty()) {
            state.SkipWithError("the play did not reach barber mode");
            return;
        }
        const double tBarber = Number(*barber, "t");
        const double fBarber = Number(*barber, "frame");
        const Json& last = r.trace.back();
        const double tEnd = Number(last, "t");
        const double fEnd = Number(last, "frame");
        state.SetIterationTime(r.seconds);
        state.counters["fps_salon"] = tBarber > 0 ? fBarber / tBarber : 0;
        state.counters["fps_barber"] = tEnd > tBarber ? (fEnd - fBarber) / (tEnd - tBarber) : 0;
        state.counters["peak_MiB"] = r.peakMiB;
    }
}
BENCHMARK(DrawnPlay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void PeakMemoryLevel10(benchmark::State& state) {
    for (auto _ : state) {
        const Run r =
            Play({"--headless", "--fixed-dt", "0.0333333", "--level", "10", "--autoplay=good", "--quit-after", "900"});
        if (!r.ok) {
            state.SkipWithError("the play failed");
            return;
        }
        state.SetIterationTime(r.seconds);
        state.counters["peak_MiB"] = r.peakMiB;
        state.counters["passed"] = Passed(Find(r, "kind", "summary")) ? 1 : 0;
    }
}
BENCHMARK(PeakMemoryLevel10)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
